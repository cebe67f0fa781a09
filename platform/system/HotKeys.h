#pragma once
// System-wide hot keys: a key with modifiers that reaches this application
// whichever application is in front. A press calls the registration's
// callback on the main loop. Register and unregister on the main thread.
#include <cstdint>
#include <functional>

#include "platform/foundation/Expected.h"

namespace gp {

// Modifier bits of a hot key, with the values the key-event interface uses.
enum HotKeyModifier : std::uint32_t {
  HotKeyCommand = 0x100,
  HotKeyShift = 0x200,
  HotKeyOption = 0x800,
  HotKeyControl = 0x1000,
};

using HotKeyId = std::uint32_t;  // never 0

class HotKeys {
 public:
  virtual ~HotKeys() = default;

  // Fails when the combination is taken, by this process or another one.
  virtual Expected<HotKeyId> registerHotKey(std::uint32_t keyCode, std::uint32_t modifiers,
                                            std::function<void()> onPress) = 0;
  // Ends a registration; an unknown id does nothing. A press already posted
  // to the main loop is dropped.
  virtual void unregisterHotKey(HotKeyId id) = 0;
};

}  // namespace gp
