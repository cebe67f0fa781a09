#pragma once
// Registers the actions' combinations as system-wide hot keys and runs each
// action's callback when its key is pressed. A callback, once bound, stays;
// rebinding changes only the combination, and a cleared or refused
// combination leaves the action without a hot key, silently; so does one a
// desktop refuses only later, which the refusal observers hear. The
// registrations are held by a token (HeldHotKeys) that ends them when the
// centre goes. Main thread only.
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "app/core/HotKeyAction.h"
#include "platform/system/CallbackList.h"
#include "platform/system/HeldHotKeys.h"
#include "platform/system/HotKeys.h"
#include "platform/system/Subscription.h"

namespace gp {

class GlobalHotKeyCenter {
 public:
  // The hot-key service must outlive the centre.
  explicit GlobalHotKeyCenter(HotKeys& hotKeys);
  GlobalHotKeyCenter(const GlobalHotKeyCenter&) = delete;
  GlobalHotKeyCenter& operator=(const GlobalHotKeyCenter&) = delete;

  void bind(HotKeyAction action, const std::optional<HotKeyCombo>& combo,
            std::function<void()> onFire);
  void rebind(HotKeyAction action, const std::optional<HotKeyCombo>& combo);

  bool isRegistered(HotKeyAction action) const { return registrations_.contains(action); }
  // Why the desktop refused the action's last registration ("" when it did
  // not, or refused only later).
  std::string refusal(HotKeyAction action) const {
    auto it = refusals_.find(action);
    return it == refusals_.end() ? std::string() : it->second;
  }

  // Runs a bound action as its key would (a press the desktop hands over
  // some other way, e.g. a later start of the app). False when unbound.
  bool fire(HotKeyAction action);

  // Hears each action whose registration the desktop refused after the
  // fact, for as long as the token lives.
  [[nodiscard]] Subscription observeLateRefusals(std::function<void(HotKeyAction)> fn) {
    return lateRefusals_.add(std::move(fn));
  }

 private:
  void registerCombo(HotKeyAction action, const std::optional<HotKeyCombo>& combo);
  void refusedLater(HotKeyId id);

  std::map<HotKeyAction, std::function<void()>> fires_;
  std::map<HotKeyAction, HotKeyId> registrations_;
  std::map<HotKeyAction, std::string> refusals_;
  CallbackList<HotKeyAction> lateRefusals_;
  // Last: its registrations, whose presses reach the members above, end first.
  HeldHotKeys held_;
};

}  // namespace gp
