#include "platform/wayland/kde/KGlobalAccelHotKeys.h"

#include <cerrno>
#include <cstring>

#include "platform/foundation/SystemLog.h"
#include "platform/wayland/KeyNames.h"

namespace gp::wayland {
namespace {

constexpr const char* kAccelPath = "/kglobalaccel";
constexpr const char* kInterface = "org.kde.KGlobalAccel";
constexpr const char* kComponentInterface = "org.kde.kglobalaccel.Component";
constexpr const char* kFriendlyComponent = "Glimmerpod";
// setShortcut's flags: make it the present shortcut, not the one stored.
constexpr std::uint32_t kSetPresent = 2;
constexpr std::uint32_t kNoAutoloading = 4;

int appendStrings(sd_bus_message* m, const std::vector<std::string>& list) {
  int r = sd_bus_message_open_container(m, SD_BUS_TYPE_ARRAY, "s");
  for (const auto& s : list)
    if (r >= 0) r = sd_bus_message_append_basic(m, SD_BUS_TYPE_STRING, s.c_str());
  return r < 0 ? r : sd_bus_message_close_container(m);
}

int appendKeys(sd_bus_message* m, const std::vector<std::int32_t>& keys) {
  return sd_bus_message_append_array(m, SD_BUS_TYPE_INT32, keys.data(), keys.size() * sizeof(std::int32_t));
}

}  // namespace

KGlobalAccelHotKeys::KGlobalAccelHotKeys(dbus::SessionBus& bus, SystemLog* log) : calls_(bus), log_(log) {}

KGlobalAccelHotKeys::~KGlobalAccelHotKeys() {
  *alive_ = false;
  match_.reset();
}

Expected<void> KGlobalAccelHotKeys::start() {
  sd_bus_slot* s = nullptr;
  // The daemon lets through only signals sent by the name's owner.
  const int r = sd_bus_match_signal_async(calls_.bus().bus(), &s, kGlobalAccelService, nullptr, kComponentInterface,
                                          "globalShortcutPressed", onPressed, nullptr, this);
  if (r < 0) return makeError(std::string("cannot hear KDE's global shortcuts: ") + std::strerror(-r), -r);
  match_ = calls_.bus().slot(s);
  calls_.bus().kick();
  return {};
}

std::vector<std::string> KGlobalAccelHotKeys::actionId(const HotKeyName& name) const {
  return {kGlobalAccelComponent, name.word, kFriendlyComponent, name.title};
}

Expected<HotKeyId> KGlobalAccelHotKeys::registerHotKey(std::uint32_t keyCode, std::uint32_t modifiers,
                                                       std::function<void()> onPress) {
  const HotKeyName name{"hotkey-" + std::to_string(next_), "Glimmerpod hot key"};
  return registerNamedHotKey(name, keyCode, modifiers, std::move(onPress));
}

Expected<HotKeyId> KGlobalAccelHotKeys::registerNamedHotKey(const HotKeyName& name, std::uint32_t keyCode,
                                                            std::uint32_t modifiers, std::function<void()> onPress) {
  auto key = qtKeyCombination(keyCode, modifiers);
  if (!key) return makeError("KDE's shortcuts have no name for key " + std::to_string(keyCode), EINVAL);
  for (const auto& [id, r] : registrations_) {
    if (r.name.word == name.word) return makeError(name.word + " is registered already", EEXIST);
  }
  const HotKeyId id = next_++;
  registrations_[id] = Registration{name, *key, std::move(onPress)};
  const auto action = actionId(name);
  auto registered = calls_.call(kGlobalAccelService, kAccelPath, kInterface, "doRegister",
                                [&](sd_bus_message* m) { return appendStrings(m, action); });
  std::weak_ptr<bool> alive = alive_;
  auto set = registered ? calls_.call(
                              kGlobalAccelService, kAccelPath, kInterface, "setShortcut",
                              [&](sd_bus_message* m) {
                                int r = appendStrings(m, action);
                                if (r >= 0) r = appendKeys(m, {*key});
                                return r < 0 ? r : sd_bus_message_append(m, "u", kSetPresent | kNoAutoloading);
                              },
                              [this, alive, id](sd_bus_message* reply) {
                                if (alive.lock()) answered(id, reply);
                              })
                        : registered;
  if (!set) {
    registrations_.erase(id);
    return makeError("cannot reach KDE's global shortcuts: " + set.error().message, set.error().code);
  }
  return id;
}

void KGlobalAccelHotKeys::answered(HotKeyId id, sd_bus_message* reply) {
  auto it = registrations_.find(id);
  if (it == registrations_.end()) return;
  bool granted = false;
  std::string why = "another shortcut holds it";
  if (sd_bus_message_is_method_error(reply, nullptr)) {
    why = BusCalls::errorText(reply);
  } else {
    const void* data = nullptr;
    size_t size = 0;
    if (sd_bus_message_read_array(reply, SD_BUS_TYPE_INT32, &data, &size) >= 0 && size >= sizeof(std::int32_t)) {
      std::int32_t first = 0;
      std::memcpy(&first, data, sizeof first);
      granted = first == it->second.key;
    }
  }
  if (granted) return;
  const HotKeyName name = it->second.name;
  registrations_.erase(it);
  (void)calls_.call(kGlobalAccelService, kAccelPath, kInterface, "unRegister",
                    [&](sd_bus_message* m) { return appendStrings(m, actionId(name)); });
  if (log_) log_->log("GP hotkey:", "KDE's global shortcuts refused " + name.word + ": " + why);
  if (lateRefusal_) lateRefusal_(id);
}

void KGlobalAccelHotKeys::unregisterHotKey(HotKeyId id) {
  auto it = registrations_.find(id);
  if (it == registrations_.end()) return;
  const auto action = actionId(it->second.name);
  registrations_.erase(it);
  (void)calls_.call(kGlobalAccelService, kAccelPath, kInterface, "unRegister",
                    [&](sd_bus_message* m) { return appendStrings(m, action); });
  // The app may be ending: what is queued goes out now.
  sd_bus_flush(calls_.bus().bus());
}

void KGlobalAccelHotKeys::pressed(const std::string& component, const std::string& action) {
  if (component != kGlobalAccelComponent) return;
  for (const auto& [id, r] : registrations_) {
    if (r.name.word != action) continue;
    // The callback may unregister this very key.
    auto onPress = r.onPress;
    if (onPress) onPress();
    return;
  }
}

int KGlobalAccelHotKeys::onPressed(sd_bus_message* m, void* self, sd_bus_error*) {
  const char* component = nullptr;
  const char* action = nullptr;
  std::int64_t timestamp = 0;
  if (sd_bus_message_read(m, "ssx", &component, &action, &timestamp) < 0 || !component || !action) return 0;
  static_cast<KGlobalAccelHotKeys*>(self)->pressed(component, action);
  return 0;
}

}  // namespace gp::wayland
