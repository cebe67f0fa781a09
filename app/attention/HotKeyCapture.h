#pragma once
// What a key press means to a recorder that waits for a combination:
// Delete and Forward Delete clear the hot key and Escape cancels, whatever
// modifiers are down; a modifier key of its own (Shift, Control, Alt, Super,
// left or right, Caps Lock, Fn) and a key with no code of ours are passed
// over, so the recorder goes on waiting whatever order the modifiers come
// in; any other key becomes the combination when at least one of command,
// option, control or shift is down (shift alone counts), and is refused
// otherwise.
#include <cstdint>

#include "app/core/HotKeyAction.h"
#include "platform/ui/Event.h"

namespace gp {

// The hot-key modifier bits of an event's modifiers; caps lock and the
// function key are not among them.
std::uint32_t hotKeyModifiers(Modifiers eventModifiers);

struct CapturedKey {
  enum class Kind { clear, cancel, passedOver, needModifier, combo };
  Kind kind = Kind::cancel;
  HotKeyCombo combo;  // for `combo` only
};

CapturedKey captureKey(std::uint16_t keyCode, Modifiers eventModifiers);

}  // namespace gp
