/*
 * Translates key codes and modifier state by fixed rules, without asking the X server for its
 * keyboard mapping.
 */
#include "platform/x11/X11Keys.h"

#include <linux/input-event-codes.h>

#include "platform/system/KernelKeyCodes.h"

namespace gp {

namespace {
constexpr uint32_t kEvdevOffset = 8;  // X key codes are the kernel's plus 8
}  // namespace

uint16_t keyCodeFromX(uint32_t xKeycode) {
  // Codes below 8 would wrap round in the unsigned subtraction. X code 38, for example, becomes
  // kernel code 30.
  if (xKeycode < kEvdevOffset) return kUnknownKeyCode;
  return keyCodeFromKernel(xKeycode - kEvdevOffset).value_or(kUnknownKeyCode);
}

uint32_t xKeycodeFor(uint16_t keyCode) {
  auto kernel = kernelKeyCodeFor(keyCode);
  return kernel ? *kernel + kEvdevOffset : 0;
}

Modifiers modifiersFromX(uint32_t state) {
  Modifiers m = 0;
  if (state & (1u << 0)) m |= modifier::kShift;
  if (state & (1u << 1)) m |= modifier::kCapsLock;
  if (state & (1u << 2)) m |= modifier::kControl;
  if (state & (1u << 3)) m |= modifier::kOption;
  if (state & (1u << 6)) m |= modifier::kCommand;
  return m;
}

// Left and right keys share a bit, so the result cannot tell which is held. Caps Lock gives 0,
// though modifiersFromX() does read its bit.
uint16_t stateBitOfKey(uint32_t xKeycode) {
  if (xKeycode < kEvdevOffset) return 0;
  switch (xKeycode - kEvdevOffset) {
    case KEY_LEFTSHIFT:
    case KEY_RIGHTSHIFT: return 1u << 0;
    case KEY_LEFTCTRL:
    case KEY_RIGHTCTRL: return 1u << 2;
    case KEY_LEFTALT:
    case KEY_RIGHTALT: return 1u << 3;
    case KEY_LEFTMETA:
    case KEY_RIGHTMETA: return 1u << 6;
    default: return 0;
  }
}

}  // namespace gp
