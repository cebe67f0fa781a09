#include "app/core/GlobalHotKeyCenter.h"

namespace gp {

GlobalHotKeyCenter::~GlobalHotKeyCenter() {
  for (const auto& [action, id] : registrations_) hotKeys_.unregisterHotKey(id);
}

void GlobalHotKeyCenter::bind(HotKeyAction action, const std::optional<HotKeyCombo>& combo,
                              std::function<void()> onFire) {
  fires_[action] = std::move(onFire);
  registerCombo(action, combo);
}

void GlobalHotKeyCenter::rebind(HotKeyAction action, const std::optional<HotKeyCombo>& combo) {
  registerCombo(action, combo);
}

void GlobalHotKeyCenter::registerCombo(HotKeyAction action,
                                       const std::optional<HotKeyCombo>& combo) {
  if (auto it = registrations_.find(action); it != registrations_.end()) {
    hotKeys_.unregisterHotKey(it->second);
    registrations_.erase(it);
  }
  if (!combo) return;
  // The callback is looked up at each press, so a rebind keeps it.
  auto id = hotKeys_.registerHotKey(combo->keyCode, combo->modifiers, [this, action] {
    auto it = fires_.find(action);
    if (it != fires_.end() && it->second) it->second();
  });
  if (id) registrations_[action] = *id;
}

}  // namespace gp
