#pragma once
// Registers the actions' combinations as system-wide hot keys and runs each
// action's callback when its key is pressed. A callback, once bound, stays;
// rebinding changes only the combination, and a cleared or refused
// combination leaves the action without a hot key, silently. Main thread only.
#include <functional>
#include <map>
#include <optional>

#include "app/core/HotKeyAction.h"
#include "platform/system/HotKeys.h"

namespace gp {

class GlobalHotKeyCenter {
 public:
  // The hot-key service must outlive the centre.
  explicit GlobalHotKeyCenter(HotKeys& hotKeys) : hotKeys_(hotKeys) {}
  ~GlobalHotKeyCenter();
  GlobalHotKeyCenter(const GlobalHotKeyCenter&) = delete;
  GlobalHotKeyCenter& operator=(const GlobalHotKeyCenter&) = delete;

  void bind(HotKeyAction action, const std::optional<HotKeyCombo>& combo,
            std::function<void()> onFire);
  void rebind(HotKeyAction action, const std::optional<HotKeyCombo>& combo);

  bool isRegistered(HotKeyAction action) const { return registrations_.contains(action); }

 private:
  void registerCombo(HotKeyAction action, const std::optional<HotKeyCombo>& combo);

  HotKeys& hotKeys_;
  std::map<HotKeyAction, std::function<void()>> fires_;
  std::map<HotKeyAction, HotKeyId> registrations_;
};

}  // namespace gp
