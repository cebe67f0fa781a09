/*
 * Tracks the ids registered through it, so that release(), a late refusal and the destructor each
 * end only what is still held.
 */
#include "platform/system/HeldHotKeys.h"

#include <vector>

namespace gp {

HeldHotKeys::HeldHotKeys(HotKeys& keys, std::function<void(HotKeyId)> lateRefusal)
    : keys_(keys), lateRefusal_(std::move(lateRefusal)) {
  keys_.onLateRefusal([this](HotKeyId id) {
    // Erased before the client is told, so holds() is already false inside its callback; ids not
    // held here are ignored.
    if (held_.erase(id) && lateRefusal_) lateRefusal_(id);
  });
  refusals_ = Subscription([&keys = keys_] { keys.onLateRefusal(nullptr); });
}

HeldHotKeys::~HeldHotKeys() {
  refusals_.cancel();
  if (held_.empty()) return;
  keys_.unregisterHotKeys(std::vector<HotKeyId>(held_.begin(), held_.end()));
}

Expected<HotKeyId> HeldHotKeys::registerNamed(const HotKeyName& name, std::uint32_t keyCode,
                                              std::uint32_t modifiers, std::function<void()> onPress) {
  auto id = keys_.registerNamedHotKey(name, keyCode, modifiers, std::move(onPress));
  if (id) held_.insert(*id);
  return id;
}

void HeldHotKeys::release(HotKeyId id) {
  if (held_.erase(id)) keys_.unregisterHotKey(id);
}

}  // namespace gp
