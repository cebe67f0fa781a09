#pragma once
// Something that can handle events: views and hosts. Each handler passes an
// event it does not handle to the next responder (a view's superview, then
// its host), so an unhandled key press climbs from the first responder up
// the chain. Entered, exited and moved events of tracking areas go to the
// area's owner only and climb no further.
#include "platform/ui/Event.h"

namespace gp {

class Responder {
 public:
  virtual ~Responder() = default;

  virtual Responder* nextResponder() const { return nullptr; }

  virtual bool acceptsFirstResponder() const { return false; }
  // Asked when this responder is about to become, or stop being, the first
  // responder; returning false refuses the change.
  virtual bool becomeFirstResponder() { return true; }
  virtual bool resignFirstResponder() { return true; }

  virtual void mouseDown(const Event& e);
  virtual void mouseUp(const Event& e);
  virtual void mouseDragged(const Event& e);
  virtual void rightMouseDown(const Event& e);
  virtual void rightMouseUp(const Event& e);
  virtual void rightMouseDragged(const Event& e);
  virtual void otherMouseDown(const Event& e);
  virtual void otherMouseUp(const Event& e);
  virtual void otherMouseDragged(const Event& e);
  virtual void scrollWheel(const Event& e);
  virtual void keyDown(const Event& e);
  virtual void keyUp(const Event& e);
  virtual void flagsChanged(const Event& e);
  virtual void mouseMoved(const Event&) {}
  virtual void mouseEntered(const Event&) {}
  virtual void mouseExited(const Event&) {}

  // Offered every key press before the first responder sees it; true
  // consumes it.
  virtual bool performKeyEquivalent(const Event&) { return false; }

  // Sends `e` to the handler that matches its type.
  void dispatch(const Event& e);

 protected:
  // Called at the end of the chain when nobody handled an event.
  virtual void noResponderFor(const Event&) {}
};

}  // namespace gp
