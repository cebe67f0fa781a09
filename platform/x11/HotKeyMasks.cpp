/*
 * Builds the masks a hot key is grabbed with and reduces a press's state to the same form for
 * comparison.
 */
#include "platform/x11/HotKeyMasks.h"

#include "platform/system/HotKeys.h"

namespace gp {

uint16_t xMaskForHotKey(uint32_t modifiers) {
  uint16_t mask = 0;
  if (modifiers & HotKeyCommand) mask |= xmask::kMod4;
  if (modifiers & HotKeyOption) mask |= xmask::kMod1;
  if (modifiers & HotKeyControl) mask |= xmask::kControl;
  if (modifiers & HotKeyShift) mask |= xmask::kShift;
  return mask;
}

std::vector<uint16_t> lockVariants(uint16_t mask, uint16_t numLock) {
  std::vector<uint16_t> out = {mask, static_cast<uint16_t>(mask | xmask::kLock)};
  // A numLock bit already in these masks would only repeat them; mask 0x04 with numLock 0x10 gives
  // 0x04, 0x06, 0x14, 0x16.
  if (numLock && !(numLock & (mask | xmask::kLock))) {
    out.push_back(static_cast<uint16_t>(mask | numLock));
    out.push_back(static_cast<uint16_t>(mask | numLock | xmask::kLock));
  }
  return out;
}

uint16_t withoutLocks(uint16_t state, uint16_t numLock) {
  return static_cast<uint16_t>(state & 0xFF & ~(xmask::kLock | numLock));
}

}  // namespace gp
