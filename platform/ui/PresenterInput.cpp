/*
 * Turns pointer and key input into events and picks who gets them: one of our windows through the
 * application, or the global monitors when none of ours is concerned. A press fixes its target.
 * mouseDown records the number of the window it lands in, and mouseDragged and mouseUp send to
 * that window wherever the pointer has gone since, so calls must come as down, drags, up. A menu,
 * a modal window or a dragging session can take a press over, and flags kept until the release
 * then hold its later events back from the views.
 */
#include "platform/ui/Application.h"
#include "platform/ui/DraggingSession.h"
#include "platform/ui/MenuWindow.h"
#include "platform/ui/Presenter.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowServer.h"

namespace gp {

namespace {
EventType downType(MouseButton b) {
  switch (b) {
    case MouseButton::Left: return EventType::LeftMouseDown;
    case MouseButton::Right: return EventType::RightMouseDown;
    case MouseButton::Other: return EventType::OtherMouseDown;
  }
  return EventType::LeftMouseDown;
}
EventType upType(MouseButton b) {
  switch (b) {
    case MouseButton::Left: return EventType::LeftMouseUp;
    case MouseButton::Right: return EventType::RightMouseUp;
    case MouseButton::Other: return EventType::OtherMouseUp;
  }
  return EventType::LeftMouseUp;
}
EventType dragType(MouseButton b) {
  switch (b) {
    case MouseButton::Left: return EventType::LeftMouseDragged;
    case MouseButton::Right: return EventType::RightMouseDragged;
    case MouseButton::Other: return EventType::OtherMouseDragged;
  }
  return EventType::LeftMouseDragged;
}
}  // namespace

Presenter::Presenter(Application& app) : app_(app) {}

Window* Presenter::windowAt(Point screen) const { return app_.windowAt(screen).ours; }

View* Presenter::viewAt(Point screen) const {
  Window* w = windowAt(screen);
  return w ? w->viewAt(w->convertPointFromScreen(screen)) : nullptr;
}

Event Presenter::makeMouse(EventType type, Point location, int clickCount, Modifiers modifiers) const {
  return Event::mouse(type, location, clickCount, modifiers, app_.clock().now());
}

void Presenter::deliver(Window& window, EventType type, Point screen, int clickCount, Modifiers modifiers) {
  app_.sendEvent(window, makeMouse(type, window.convertPointFromScreen(screen), clickCount, modifiers));
}

// The location stays in screen coordinates, since there is no window of ours to convert it to.
void Presenter::toOthers(EventType type, Point screen, Modifiers modifiers) {
  // Another application's event: our global monitors may watch it.
  app_.monitors().runGlobal(makeMouse(type, screen, type == EventType::MouseMoved ? 0 : 1, modifiers));
}

void Presenter::moveMouse(Point screen, Modifiers modifiers) {
  app_.server().movePointer(toScreenPoint(screen));
  // With a button held a move counts as a drag, and pointerWindow_ stays as the press left it.
  // Press in window 5 and release over window 7: the next move still tells 5 that the pointer is
  // gone before 7 gets its own event.
  if (pressed_) {
    mouseDragged(screen, modifiers);
    return;
  }
  Window* under = windowAt(screen);
  // The window the pointer left sees it go, so its tracking areas report the exit.
  if (Window* left = app_.windowWithNumber(pointerWindow_); left && left != under)
    deliver(*left, EventType::MouseMoved, screen, 0, modifiers);
  pointerWindow_ = under ? under->windowNumber() : 0;
  if (under)
    deliver(*under, EventType::MouseMoved, screen, 0, modifiers);
  else
    toOthers(EventType::MouseMoved, screen, modifiers);
}

void Presenter::pointerLeft(uint32_t windowNumber) {
  if (pressed_) return;  // the press's window follows the pointer to the release
  // Forgetting the number keeps the next moveMouse from telling this window of the exit again.
  // Another window's number is kept, as the pointer may already be in that one.
  if (pointerWindow_ == windowNumber) pointerWindow_ = 0;
  if (Window* w = app_.windowWithNumber(windowNumber)) w->pointerLeft();
}

void Presenter::mouseDown(Point screen, MouseButton button, int clickCount, Modifiers modifiers) {
  app_.server().movePointer(toScreenPoint(screen));
  // Set ahead of the early returns below, so that even a swallowed press has its moves treated as
  // drags and its release absorbed.
  pressed_ = true;
  pressedButton_ = button;
  // Zero means that none of our windows took the press, and its drags and release then go to the
  // global monitors.
  pressedWindow_ = 0;
  pressSwallowed_ = false;
  dragTookPress_ = false;
  Application::WindowHit hit = app_.windowAt(screen);
  // An open menu takes the press; a press outside it only closes it.
  if (app_.openMenu() && hit.ours != app_.openMenuWindow()) {
    app_.dismissMenu();
    pressSwallowed_ = true;
    return;
  }
  if (hit.ours) {
    Window& w = *hit.ours;
    Window* modal = app_.modalWindow();
    // The menu window is let through so that a menu opened during a modal session can still be
    // used. Presses outside our windows do not come this way and are not refused.
    if (modal && modal != &w && &w != app_.openMenuWindow()) {
      pressSwallowed_ = true;  // a modal session refuses other windows
      return;
    }
    // A nonactivating panel takes the press while another application stays in front.
    if (!w.hasStyle(windowstyle::kNonactivatingPanel)) app_.activate();
    pressedWindow_ = w.windowNumber();
    // A press can arrive with no move before it; noting the window here lets the next moveMouse
    // report the exit.
    pointerWindow_ = pressedWindow_;
    app_.takePressTakenByDesktop();  // only what this press hands over counts
    deliver(w, downType(button), screen, clickCount, modifiers);
    if (app_.takePressTakenByDesktop()) {
      // The window manager has the pointer: its release goes there.
      pressed_ = false;
      // With pressed_ cleared, the mouseUp that follows returns at once, so the window has to be
      // told here that its press is over.
      w.endPress(w.convertPointFromScreen(screen));
      return;
    }
    if (app_.draggingSession()) dragTookPress_ = true;  // the press itself began a drag
    return;
  }
  // Another application's window comes forward with its owner; a press on
  // the bare desktop hands the front back as well.
  if (hit.foreign) {
    app_.server().raiseForeignWindow(hit.foreign->number);
    app_.resignActive();
  } else {
    app_.deactivate();
  }
  toOthers(downType(button), screen, modifiers);
}

void Presenter::mouseDragged(Point screen, Modifiers modifiers) {
  app_.server().movePointer(toScreenPoint(screen));
  // The pointer has moved by now even if the press was swallowed; only the event is withheld.
  if (!pressed_ || pressSwallowed_) return;
  if (DraggingSession* drag = app_.draggingSession()) {
    dragTookPress_ = true;
    drag->moveTo(screen, modifiers);
    return;
  }
  if (dragTookPress_) return;  // the drag was cancelled; the press stays taken
  if (Window* w = app_.windowWithNumber(pressedWindow_)) {
    deliver(*w, dragType(pressedButton_), screen, 1, modifiers);
    // The handler that just ran may have begun a session. From the next move on, the session gets
    // the positions and the window gets no more drags.
    if (app_.draggingSession()) dragTookPress_ = true;
    return;
  }
  // A number that finds no window belongs to one that went away during the press. Its events are
  // dropped, not passed off as another application's.
  if (!pressedWindow_) toOthers(dragType(pressedButton_), screen, modifiers);
}

void Presenter::mouseUp(Point screen, MouseButton button, int clickCount, Modifiers modifiers) {
  app_.server().movePointer(toScreenPoint(screen));
  if (!pressed_) return;
  // Cleared before anything is delivered, so a handler that calls back into the presenter finds
  // the press over.
  pressed_ = false;
  if (pressSwallowed_) {
    pressSwallowed_ = false;
    return;
  }
  if (DraggingSession* drag = app_.draggingSession()) {
    dragTookPress_ = true;
    drag->drop(screen);
    app_.endDraggingSession();
  }
  // Looked up after the drop, whose handlers may have closed the window.
  Window* pressedIn = app_.windowWithNumber(pressedWindow_);
  if (dragTookPress_) {
    // The drop (or Escape) ended what the press began: the window that took
    // the press ends it without a release reaching its views.
    dragTookPress_ = false;
    if (pressedIn) pressedIn->endPress(pressedIn->convertPointFromScreen(screen));
    return;
  }
  if (Window* w = pressedIn) {
    deliver(*w, upType(button), screen, clickCount, modifiers);
    return;
  }
  if (!pressedWindow_) toOthers(upType(button), screen, modifiers);
}

void Presenter::click(Point screen, MouseButton button, int clickCount, Modifiers modifiers) {
  mouseDown(screen, button, clickCount, modifiers);
  mouseUp(screen, button, clickCount, modifiers);
}

void Presenter::drag(Point from, Point to, int steps, Modifiers modifiers) {
  mouseDown(from, MouseButton::Left, 1, modifiers);
  // Zero or negative steps count as one, which also avoids dividing by zero. From x = 0 to x = 100
  // in 4 steps the drags land on 25, 50, 75 and 100, so the target has seen the end point before
  // the release.
  steps = std::max(1, steps);
  for (int i = 1; i <= steps; ++i) {
    double k = static_cast<double>(i) / steps;
    mouseDragged({from.x + (to.x - from.x) * k, from.y + (to.y - from.y) * k}, modifiers);
  }
  mouseUp(to, MouseButton::Left, 1, modifiers);
}

void Presenter::scroll(Point screen, double dx, double dy, bool precise) {
  app_.server().movePointer(toScreenPoint(screen));
  Event e = Event::scroll(screen, dx, dy, precise, app_.clock().now());
  // Scrolling goes to the window under the pointer, even while another one holds a press. The
  // event starts out with the screen point, which the monitors get, and is changed to window
  // coordinates only for our own window.
  if (Window* w = windowAt(screen)) {
    e.locationInHost = w->convertPointFromScreen(screen);
    app_.sendEvent(*w, e);
    return;
  }
  app_.monitors().runGlobal(e);
}

void Presenter::deliverKey(EventType type, uint16_t keyCode, std::string characters, Modifiers modifiers) {
  Event e = Event::key(type, keyCode, std::move(characters), modifiers, app_.clock().now());
  if (DraggingSession* drag = app_.draggingSession();
      drag && type == EventType::KeyDown && keyCode == keycode::kEscape) {
    // If the button is still down, this keeps the rest of its drags and its release from the
    // views. Only the key press is caught here: the release of Escape finds no session and takes
    // the usual route below.
    if (pressed_) dragTookPress_ = true;
    drag->cancel();
    app_.endDraggingSession();
    return;
  }
  Window* key = app_.keyWindow();
  // Keys reach our key window only while we are the active application and that window is visible;
  // otherwise they count as typed elsewhere.
  if (app_.isActive() && key && key->isVisible()) {
    app_.sendEvent(*key, e);
    return;
  }
  app_.monitors().runGlobal(e);
}

void Presenter::keyDown(uint16_t keyCode, std::string characters, Modifiers modifiers) {
  deliverKey(EventType::KeyDown, keyCode, std::move(characters), modifiers);
}

void Presenter::keyUp(uint16_t keyCode, std::string characters, Modifiers modifiers) {
  deliverKey(EventType::KeyUp, keyCode, std::move(characters), modifiers);
}

void Presenter::pressKey(uint16_t keyCode, std::string characters, Modifiers modifiers) {
  keyDown(keyCode, characters, modifiers);
  keyUp(keyCode, std::move(characters), modifiers);
}

}  // namespace gp
