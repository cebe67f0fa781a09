#pragma once
// System-wide hot keys: a key with modifiers that reaches this application
// whichever application is in front. A press calls the registration's
// callback on the main loop. Register and unregister on the main thread.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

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

// How a desktop that lists shortcuts in its own settings names one of ours:
// `word` is short and stable ("show-list"), `title` is shown to the user.
struct HotKeyName {
  std::string word;
  std::string title;
};

class HotKeys {
 public:
  virtual ~HotKeys() = default;

  // Fails when the combination is taken, by this process or another one.
  virtual Expected<HotKeyId> registerHotKey(std::uint32_t keyCode, std::uint32_t modifiers,
                                            std::function<void()> onPress) = 0;
  // The same for a desktop that shows or stores the hot key under a name;
  // the others ignore it.
  virtual Expected<HotKeyId> registerNamedHotKey(const HotKeyName& name, std::uint32_t keyCode,
                                                 std::uint32_t modifiers, std::function<void()> onPress) {
    (void)name;
    return registerHotKey(keyCode, modifiers, std::move(onPress));
  }
  // Ends a registration; an unknown id does nothing. A press already posted
  // to the main loop is dropped.
  virtual void unregisterHotKey(HotKeyId id) = 0;
  // Several at once (on the way out, say): a desktop that stores hot keys in
  // its settings takes them all away in one write.
  virtual void unregisterHotKeys(const std::vector<HotKeyId>& ids) {
    for (HotKeyId id : ids) unregisterHotKey(id);
  }
  // A desktop that answers a registration only later calls `fn` on the main
  // loop with the id of one it refused after all (the combination is taken
  // there); that registration has ended. Empty `fn` stops the calls.
  virtual void onLateRefusal(std::function<void(HotKeyId)> fn) { (void)fn; }
};

}  // namespace gp
