#pragma once
// What a window tells the object that looks after it, and the one question
// it asks (whether it may close). Every hook has a default that does nothing.
namespace gp {

class Window;

class WindowDelegate {
 public:
  virtual ~WindowDelegate() = default;

  // Asked by performClose(); false keeps the window open.
  virtual bool windowShouldClose(Window&) { return true; }
  virtual void windowWillClose(Window&) {}
  // The frame's origin changed (by code, by an animation frame or by the user).
  virtual void windowDidMove(Window&) {}
  virtual void windowDidResize(Window&) {}
  // The user resized the window: let go of its grip, or the window
  // manager resized it for them (each step of the manager's drag).
  virtual void windowDidEndLiveResize(Window&) {}
  virtual void windowDidMinimize(Window&) {}
  virtual void windowDidUnminimize(Window&) {}
  virtual void windowDidBecomeKey(Window&) {}
  virtual void windowDidResignKey(Window&) {}
};

}  // namespace gp
