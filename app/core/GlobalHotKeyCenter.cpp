/*
 * Keeps callbacks, live registration ids and refusal messages in maps keyed by action; bind() and
 * rebind() feed registerCombo(), a press comes back through fire() and a later refusal through
 * refusedLater().
 */
#include "app/core/GlobalHotKeyCenter.h"

namespace gp {

GlobalHotKeyCenter::GlobalHotKeyCenter(HotKeys& hotKeys)
    : held_(hotKeys, [this](HotKeyId id) { refusedLater(id); }) {}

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
  // The old key goes first, so an action holds at most one; if the new one is refused, the old one
  // is not restored.
  if (auto it = registrations_.find(action); it != registrations_.end()) {
    held_.release(it->second);
    registrations_.erase(it);
  }
  refusals_.erase(action);
  if (!combo) return;
  // The callback is looked up at each press, so a rebind keeps it.
  const HotKeyName name{std::string(hotKeyWord(action)), hotKeyDesktopTitle(action)};
  auto id = held_.registerNamed(name, combo->keyCode, combo->modifiers, [this, action] { fire(action); });
  if (id)
    registrations_[action] = *id;
  else
    refusals_[action] = id.error().message;
}

bool GlobalHotKeyCenter::fire(HotKeyAction action) {
  auto it = fires_.find(action);
  if (it == fires_.end() || !it->second) return false;
  it->second();
  return true;
}

// Ids are the map's values, hence the search; an id no longer in the map is ignored.
void GlobalHotKeyCenter::refusedLater(HotKeyId id) {
  for (auto it = registrations_.begin(); it != registrations_.end(); ++it) {
    if (it->second != id) continue;
    const HotKeyAction action = it->first;
    // Erased before the observers run, so isRegistered() already tells them false.
    registrations_.erase(it);
    lateRefusals_.callNow(action);
    return;
  }
}

}  // namespace gp
