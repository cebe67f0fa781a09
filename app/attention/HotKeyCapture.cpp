#include "app/attention/HotKeyCapture.h"

#include "platform/system/HotKeys.h"

namespace gp {

std::uint32_t hotKeyModifiers(Modifiers eventModifiers) {
  std::uint32_t bits = 0;
  if (eventModifiers & modifier::kCommand) bits |= HotKeyCommand;
  if (eventModifiers & modifier::kOption) bits |= HotKeyOption;
  if (eventModifiers & modifier::kControl) bits |= HotKeyControl;
  if (eventModifiers & modifier::kShift) bits |= HotKeyShift;
  return bits;
}

CapturedKey captureKey(std::uint16_t keyCode, Modifiers eventModifiers) {
  if (keyCode == keycode::kDelete || keyCode == keycode::kForwardDelete) {
    return {CapturedKey::Kind::clear, {}};
  }
  if (keyCode == keycode::kEscape) return {CapturedKey::Kind::cancel, {}};
  // On X11 a modifier key arrives as a key press of its own, with the
  // modifiers held before it: Control then Shift would make "Control+Shift"
  // the combination, and Control alone would be refused.
  if (keycode::isModifierKey(keyCode) || keyCode == keycode::kUnknown) return {CapturedKey::Kind::passedOver, {}};
  const std::uint32_t bits = hotKeyModifiers(eventModifiers);
  if (bits == 0) return {CapturedKey::Kind::needModifier, {}};
  return {CapturedKey::Kind::combo, HotKeyCombo{keyCode, bits}};
}

}  // namespace gp
