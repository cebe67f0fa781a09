#pragma once
// Hot-key modifiers on X: command is Super (Mod4), option Alt (Mod1),
// control Control and shift Shift. A grab holds for exactly one state of
// the modifiers, so each hot key is grabbed once for every combination of
// the lock modifiers (Caps Lock and Num Lock) the user may have on, and a
// press matches with those taken out. Pure.
#include <cstdint>
#include <vector>

namespace gp {

namespace xmask {
inline constexpr uint16_t kShift = 1u << 0;
inline constexpr uint16_t kLock = 1u << 1;
inline constexpr uint16_t kControl = 1u << 2;
inline constexpr uint16_t kMod1 = 1u << 3;
inline constexpr uint16_t kMod4 = 1u << 6;
}  // namespace xmask

// The X modifier mask of our HotKeyModifier bits; bits we have no key for
// are left out.
uint16_t xMaskForHotKey(uint32_t modifiers);
// The masks to grab with: `mask` with no lock, Caps Lock, Num Lock and both.
// `numLock` is the modifier bit Num Lock sits on (0: none).
std::vector<uint16_t> lockVariants(uint16_t mask, uint16_t numLock);
// The state of a press with the lock modifiers and the buttons taken out.
uint16_t withoutLocks(uint16_t state, uint16_t numLock);

}  // namespace gp
