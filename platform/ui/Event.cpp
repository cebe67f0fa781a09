/*
 * Builds input events and sorts them by type. Each factory fills in only the fields its kind of
 * event uses and leaves the rest at their defaults.
 */
#include "platform/ui/Event.h"

namespace gp {

namespace {
// The number comes from the type alone, so any button beyond left and right gives 2. The default
// of 0 covers the left button as well as movement and crossings, where no button is meant.
int buttonOf(EventType t) {
  switch (t) {
    case EventType::RightMouseDown:
    case EventType::RightMouseUp:
    case EventType::RightMouseDragged: return 1;
    case EventType::OtherMouseDown:
    case EventType::OtherMouseUp:
    case EventType::OtherMouseDragged: return 2;
    default: return 0;
  }
}
}  // namespace

Event Event::mouse(EventType type, Point location, int clickCount, Modifiers modifiers, double timestamp) {
  Event e;
  e.type = type;
  e.locationInHost = location;
  // Movement and crossings are not clicks, so the count passed in, which defaults to 1, is dropped
  // for them.
  e.clickCount = (type == EventType::MouseMoved || type == EventType::MouseEntered ||
                  type == EventType::MouseExited)
                     ? 0
                     : clickCount;
  e.modifiers = modifiers;
  e.timestamp = timestamp;
  e.buttonNumber = buttonOf(type);
  return e;
}

Event Event::key(EventType type, uint16_t keyCode, std::string characters, Modifiers modifiers, double timestamp) {
  Event e;
  e.type = type;
  e.keyCode = keyCode;
  // Copied before the move on the next line empties the argument. Both fields get the same text,
  // whatever the modifiers.
  e.charactersIgnoringModifiers = characters;
  e.characters = std::move(characters);
  e.modifiers = modifiers;
  e.timestamp = timestamp;
  return e;
}

Event Event::scroll(Point location, double dx, double dy, bool precise, double timestamp) {
  Event e;
  e.type = EventType::ScrollWheel;
  e.locationInHost = location;
  e.scrollingDeltaX = dx;
  e.scrollingDeltaY = dy;
  e.hasPreciseScrollingDeltas = precise;
  e.timestamp = timestamp;
  return e;
}

Event Event::flagsChanged(Modifiers modifiers, double timestamp) {
  Event e;
  e.type = EventType::FlagsChanged;
  e.modifiers = modifiers;
  e.timestamp = timestamp;
  return e;
}

bool Event::isMouseDown() const {
  return type == EventType::LeftMouseDown || type == EventType::RightMouseDown ||
         type == EventType::OtherMouseDown;
}

bool Event::isMouseUp() const {
  return type == EventType::LeftMouseUp || type == EventType::RightMouseUp || type == EventType::OtherMouseUp;
}

bool Event::isDrag() const {
  return type == EventType::LeftMouseDragged || type == EventType::RightMouseDragged ||
         type == EventType::OtherMouseDragged;
}

}  // namespace gp
