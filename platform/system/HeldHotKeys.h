#pragma once
// The hot keys one client holds on a hot-key service, as a token: each
// registration ends when the client releases it, and those still held end
// together, in one call, when the token goes, so the press callbacks (which
// reach the client) never outlive it and no client unregisters by hand. A
// desktop that keeps hot keys in its settings takes them all away in one
// write on the way out. A late refusal reaches the client only while the
// token lives. Main thread only; the service must outlive the token.
#include <cstdint>
#include <functional>
#include <set>

#include "platform/foundation/Expected.h"
#include "platform/system/HotKeys.h"
#include "platform/system/Subscription.h"

namespace gp {

class HeldHotKeys {
 public:
  // `lateRefusal` hears the id of a held registration the desktop ended
  // after the fact (it is no longer held).
  HeldHotKeys(HotKeys& keys, std::function<void(HotKeyId)> lateRefusal);
  ~HeldHotKeys();
  HeldHotKeys(const HeldHotKeys&) = delete;
  HeldHotKeys& operator=(const HeldHotKeys&) = delete;

  Expected<HotKeyId> registerNamed(const HotKeyName& name, std::uint32_t keyCode, std::uint32_t modifiers,
                                   std::function<void()> onPress);
  // Ends one registration; one not held does nothing.
  void release(HotKeyId id);
  bool holds(HotKeyId id) const { return held_.contains(id); }

 private:
  HotKeys& keys_;
  std::function<void(HotKeyId)> lateRefusal_;
  std::set<HotKeyId> held_;
  Subscription refusals_;  // first to go: no refusal arrives while the rest ends
};

}  // namespace gp
