#pragma once
// An input event as the views receive it: mouse buttons, movement, the
// scroll wheel, keys and modifier changes, plus the entered, exited and moved
// events of tracking areas. Locations are in the coordinates of the host
// (window) the event is sent to: origin at the bottom-left corner of its
// content, y growing upwards.
#include <cstdint>
#include <initializer_list>
#include <string>

#include "platform/graphics/Geometry.h"

namespace gp {

class ViewHost;
class TrackingArea;

enum class EventType : uint8_t {
  LeftMouseDown,
  LeftMouseUp,
  RightMouseDown,
  RightMouseUp,
  OtherMouseDown,
  OtherMouseUp,
  MouseMoved,
  LeftMouseDragged,
  RightMouseDragged,
  OtherMouseDragged,
  MouseEntered,
  MouseExited,
  ScrollWheel,
  KeyDown,
  KeyUp,
  FlagsChanged,
};

using EventMask = uint32_t;
constexpr EventMask maskOf(EventType t) { return EventMask{1} << static_cast<unsigned>(t); }
constexpr EventMask maskOf(std::initializer_list<EventType> types) {
  EventMask m = 0;
  for (EventType t : types) m |= maskOf(t);
  return m;
}
inline constexpr EventMask kAnyEventMask = ~EventMask{0};

using Modifiers = uint32_t;
namespace modifier {
inline constexpr Modifiers kShift = 1;
inline constexpr Modifiers kControl = 2;
inline constexpr Modifiers kOption = 4;
inline constexpr Modifiers kCommand = 8;
inline constexpr Modifiers kCapsLock = 16;
inline constexpr Modifiers kFunction = 32;
// The four that key equivalents and hot keys compare.
inline constexpr Modifiers kShortcutMask = kShift | kControl | kOption | kCommand;
}  // namespace modifier

// Virtual key codes of the keys the views handle by code, in the numbering
// that stored hot keys use.
namespace keycode {
inline constexpr uint16_t kReturn = 36;
inline constexpr uint16_t kTab = 48;
inline constexpr uint16_t kSpace = 49;
inline constexpr uint16_t kDelete = 51;  // backspace
inline constexpr uint16_t kEscape = 53;
inline constexpr uint16_t kKeypadEnter = 76;
inline constexpr uint16_t kHome = 115;
inline constexpr uint16_t kForwardDelete = 117;
inline constexpr uint16_t kEnd = 119;
inline constexpr uint16_t kLeftArrow = 123;
inline constexpr uint16_t kRightArrow = 124;
inline constexpr uint16_t kDownArrow = 125;
inline constexpr uint16_t kUpArrow = 126;
// A key the desktop reports that has no code of ours.
inline constexpr uint16_t kUnknown = 0xFFFF;
// Command (right 0x36, left 0x37), Shift, Caps Lock, Option, Control, right
// Shift, right Option, right Control and Fn: keys that only modify others.
// Where the desktop reports their presses as key presses (X11 does), they
// say nothing of the key a shortcut is made of.
constexpr bool isModifierKey(uint16_t code) { return code >= 0x36 && code <= 0x3F; }
}  // namespace keycode

struct Event {
  EventType type = EventType::MouseMoved;
  Point locationInHost;
  Modifiers modifiers = 0;
  double timestamp = 0;  // media-clock seconds
  int clickCount = 0;    // 1 for a single click, 2 for the second of a double click …
  int buttonNumber = 0;  // 0 left, 1 right, 2 and up other buttons
  uint16_t keyCode = 0;
  std::string characters;                   // what the key types, modifiers applied
  std::string charactersIgnoringModifiers;  // what the key types without them
  double scrollingDeltaX = 0, scrollingDeltaY = 0;
  bool hasPreciseScrollingDeltas = false;
  ViewHost* host = nullptr;              // set when the event is sent
  TrackingArea* trackingArea = nullptr;  // entered, exited and moved events of an area

  static Event mouse(EventType type, Point location, int clickCount = 1, Modifiers modifiers = 0,
                     double timestamp = 0);
  static Event key(EventType type, uint16_t keyCode, std::string characters, Modifiers modifiers = 0,
                   double timestamp = 0);
  static Event scroll(Point location, double dx, double dy, bool precise = true, double timestamp = 0);
  static Event flagsChanged(Modifiers modifiers, double timestamp = 0);

  bool isMouseDown() const;
  bool isMouseUp() const;
  bool isDrag() const;
  bool isKey() const { return type == EventType::KeyDown || type == EventType::KeyUp; }
  // Only the four shortcut modifiers.
  Modifiers shortcutModifiers() const { return modifiers & modifier::kShortcutMask; }
};

}  // namespace gp
