/*
 * Gives the button, scroll and key handlers their default behaviour, which is to call the same
 * handler on the next responder until one overrides it or the chain ends. dispatch is the way in
 * and turns an event's type into the matching virtual call.
 */
#include "platform/ui/Responder.h"

namespace gp {

// The call on `next` is virtual, so an override ends the climb unless it calls the base version
// itself. noResponderFor runs on the last responder of the chain, not on the one where the event
// started. A chain that loops would recurse without end.
#define GP_FORWARD(name)                                                                 \
  void Responder::name(const Event& e) {                                                 \
    if (Responder* next = nextResponder())                                               \
      next->name(e);                                                                     \
    else                                                                                 \
      noResponderFor(e);                                                                 \
  }

// A new forwarding handler needs its line here and a case in dispatch.
GP_FORWARD(mouseDown)
GP_FORWARD(mouseUp)
GP_FORWARD(mouseDragged)
GP_FORWARD(rightMouseDown)
GP_FORWARD(rightMouseUp)
GP_FORWARD(rightMouseDragged)
GP_FORWARD(otherMouseDown)
GP_FORWARD(otherMouseUp)
GP_FORWARD(otherMouseDragged)
GP_FORWARD(scrollWheel)
GP_FORWARD(keyDown)
GP_FORWARD(keyUp)
GP_FORWARD(flagsChanged)

#undef GP_FORWARD

void Responder::dispatch(const Event& e) {
  // An event of a type not listed is dropped without reaching noResponderFor.
  switch (e.type) {
    case EventType::LeftMouseDown: mouseDown(e); break;
    case EventType::LeftMouseUp: mouseUp(e); break;
    case EventType::LeftMouseDragged: mouseDragged(e); break;
    case EventType::RightMouseDown: rightMouseDown(e); break;
    case EventType::RightMouseUp: rightMouseUp(e); break;
    case EventType::RightMouseDragged: rightMouseDragged(e); break;
    case EventType::OtherMouseDown: otherMouseDown(e); break;
    case EventType::OtherMouseUp: otherMouseUp(e); break;
    case EventType::OtherMouseDragged: otherMouseDragged(e); break;
    case EventType::MouseMoved: mouseMoved(e); break;
    case EventType::MouseEntered: mouseEntered(e); break;
    case EventType::MouseExited: mouseExited(e); break;
    case EventType::ScrollWheel: scrollWheel(e); break;
    case EventType::KeyDown: keyDown(e); break;
    case EventType::KeyUp: keyUp(e); break;
    case EventType::FlagsChanged: flagsChanged(e); break;
  }
}

}  // namespace gp
