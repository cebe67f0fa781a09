/*
 * Keeps a map of registrations and mirrors each one as an action in KDE's shortcut daemon.
 * Registering stores the entry and sends two calls without waiting; answered() later keeps the
 * entry or drops it. Presses carry the action's word, not our id, so pressed() searches the map by
 * word. start() has to succeed before any press is heard.
 */
#include "platform/wayland/kde/KGlobalAccelHotKeys.h"

#include <cerrno>

#include "platform/foundation/SystemLog.h"
#include "platform/wayland/KeyNames.h"

namespace gp::wayland {
namespace {

constexpr const char* kFriendlyComponent = "Glimmerpod";

}  // namespace

KGlobalAccelHotKeys::KGlobalAccelHotKeys(dbus::SessionBus& bus, SystemLog* log) : bus_(bus), accel_(bus), log_(log) {}

KGlobalAccelHotKeys::~KGlobalAccelHotKeys() = default;

Expected<void> KGlobalAccelHotKeys::start() {
  // The daemon lets through only signals sent by the name's owner.
  auto match = accel_.onPressed(weak_.bind([](KGlobalAccelHotKeys& self, dbus::Message& m) { self.pressed(m); }));
  if (!match) return makeError("cannot hear KDE's global shortcuts: " + match.error().message, match.error().code);
  match_ = std::move(*match);
  return {};
}

// Registering and unregistering both build the action here, so the daemon is given the same four
// strings each time.
std::vector<std::string> KGlobalAccelHotKeys::actionId(const HotKeyName& name) const {
  return {kGlobalAccelComponent, name.word, kFriendlyComponent, name.title};
}

Expected<HotKeyId> KGlobalAccelHotKeys::registerHotKey(std::uint32_t keyCode, std::uint32_t modifiers,
                                                       std::function<void()> onPress) {
  // The number used here is the id the call below hands out: the first key, with next_ at 1,
  // becomes "hotkey-1" with id 1.
  const HotKeyName name{"hotkey-" + std::to_string(next_), "Glimmerpod hot key"};
  return registerNamedHotKey(name, keyCode, modifiers, std::move(onPress));
}

Expected<HotKeyId> KGlobalAccelHotKeys::registerNamedHotKey(const HotKeyName& name, std::uint32_t keyCode,
                                                            std::uint32_t modifiers, std::function<void()> onPress) {
  auto key = qtKeyCombination(keyCode, modifiers);
  if (!key) return makeError("KDE's shortcuts have no name for key " + std::to_string(keyCode), EINVAL);
  // Words must be unique: pressed() stops at the first match, so a second entry with the same word
  // would never fire.
  for (const auto& [id, r] : registrations_) {
    if (r.name.word == name.word) return makeError(name.word + " is registered already", EEXIST);
  }
  const HotKeyId id = next_++;
  // Stored before the calls go out, since answered() ignores an id it cannot find.
  registrations_[id] = Registration{name, *key, std::move(onPress)};
  const auto action = actionId(name);
  auto registered = accel_.doRegister(action);
  Expected<void> set = registered;
  if (registered) {
    set = accel_.setShortcut(
        action, {*key}, KGlobalAccel::kSetPresent | KGlobalAccel::kNoAutoloading, weak_.bind([id](KGlobalAccelHotKeys& self, Expected<std::vector<std::int32_t>> keys) {
          self.answered(id, keys);
        }));
  }
  if (!set) {
    registrations_.erase(id);
    return makeError("cannot reach KDE's global shortcuts: " + set.error().message, set.error().code);
  }
  return id;
}

void KGlobalAccelHotKeys::answered(HotKeyId id, const Expected<std::vector<std::int32_t>>& keys) {
  auto it = registrations_.find(id);
  // The key was unregistered before the answer came, so there is nothing left to refuse.
  if (it == registrations_.end()) return;
  std::string why = "another shortcut holds it";
  if (!keys) why = keys.error().message;
  // Accepted only if the first key returned is the one asked for; an empty list or another key
  // counts as a refusal.
  if (keys && !keys->empty() && keys->front() == it->second.key) return;
  // Copied because erasing the entry destroys the original, and the name is still needed for the
  // daemon and the log.
  const HotKeyName name = it->second.name;
  registrations_.erase(it);
  (void)accel_.unRegister(actionId(name));
  if (log_) log_->log("GP hotkey:", "KDE's global shortcuts refused " + name.word + ": " + why);
  // Told last, when the entry is already gone, so the callback can register the same word again.
  if (lateRefusal_) lateRefusal_(id);
}

void KGlobalAccelHotKeys::unregisterHotKey(HotKeyId id) {
  auto it = registrations_.find(id);
  if (it == registrations_.end()) return;
  const auto action = actionId(it->second.name);
  registrations_.erase(it);
  (void)accel_.unRegister(action);
  // The app may be ending: what is queued goes out now.
  bus_.flush();
}

void KGlobalAccelHotKeys::pressed(dbus::Message& signal) {
  std::string component, action;
  std::int64_t timestamp = 0;
  // The match takes presses from any component, so those of other applications are dropped here.
  if (!signal.read(component, action, timestamp) || component != kGlobalAccelComponent) return;
  for (const auto& [id, r] : registrations_) {
    if (r.name.word != action) continue;
    // The callback may unregister this very key.
    auto onPress = r.onPress;
    if (onPress) onPress();
    // The callback may have changed the map, so the loop ends without touching its iterator again.
    return;
  }
}

}  // namespace gp::wayland
