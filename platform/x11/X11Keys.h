#pragma once
// Keys and modifiers from X into the codes our events carry. Key codes go by
// the key's place on the keyboard (the X key code is the kernel's plus 8),
// whatever the layout types there, as stored hot keys expect; the text comes
// from the keyboard layout separately.
#include <cstdint>

#include "platform/ui/Event.h"

namespace gp {

inline constexpr uint16_t kUnknownKeyCode = keycode::kUnknown;

// The code for an X key code; kUnknownKeyCode for keys we have none for.
uint16_t keyCodeFromX(uint32_t xKeycode);
// The X key code for one of ours; 0 when none.
uint32_t xKeycodeFor(uint16_t keyCode);
// Shift, Lock, Control, Mod1 (Alt → option) and Mod4 (Super → command).
Modifiers modifiersFromX(uint32_t state);
// The X state bit a modifier key sets while held (Shift, Control, Mod1,
// Mod4, as in the usual modifier map); 0 for other keys.
uint16_t stateBitOfKey(uint32_t xKeycode);

}  // namespace gp
