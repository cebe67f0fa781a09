#pragma once
// Hot keys as KDE's global shortcuts (org.kde.KGlobalAccel): each one an
// action of our component "glimmerpod" with its combination, so it fires
// whatever window has the focus and shows in the desktop's shortcut
// settings. Registering answers at once; KGlobalAccel's answer comes later,
// and a combination it gives to another component already is reported
// through onLateRefusal (the registration ends). Presses arrive as the
// component's globalShortcutPressed signal, heard only from the bus
// connection that owns org.kde.kglobalaccel. Main thread only.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/dbus/SessionBus.h"
#include "platform/foundation/WeakPtr.h"
#include "platform/system/HotKeys.h"
#include "platform/wayland/kde/KGlobalAccel.h"

namespace gp {
class SystemLog;
}

namespace gp::wayland {

inline constexpr const char* kGlobalAccelComponent = "glimmerpod";

class KGlobalAccelHotKeys final : public HotKeys {
 public:
  KGlobalAccelHotKeys(dbus::SessionBus& bus, SystemLog* log);
  ~KGlobalAccelHotKeys() override;
  KGlobalAccelHotKeys(const KGlobalAccelHotKeys&) = delete;
  KGlobalAccelHotKeys& operator=(const KGlobalAccelHotKeys&) = delete;

  // Listens for presses; fails when the bus refuses the match.
  Expected<void> start();

  Expected<HotKeyId> registerHotKey(std::uint32_t keyCode, std::uint32_t modifiers,
                                    std::function<void()> onPress) override;
  Expected<HotKeyId> registerNamedHotKey(const HotKeyName& name, std::uint32_t keyCode, std::uint32_t modifiers,
                                         std::function<void()> onPress) override;
  void unregisterHotKey(HotKeyId id) override;
  void onLateRefusal(std::function<void(HotKeyId)> fn) override { lateRefusal_ = std::move(fn); }

 private:
  struct Registration {
    HotKeyName name;
    int key = 0;  // Qt's key number with modifiers
    std::function<void()> onPress;
  };
  void answered(HotKeyId id, const Expected<std::vector<std::int32_t>>& keys);
  void pressed(dbus::Message& signal);
  // Calls KGlobalAccel; nothing waits for the answer.
  std::vector<std::string> actionId(const HotKeyName& name) const;

  dbus::SessionBus& bus_;
  KGlobalAccel accel_;
  SystemLog* log_;
  dbus::Slot match_;
  std::map<HotKeyId, Registration> registrations_;
  HotKeyId next_ = 1;
  std::function<void(HotKeyId)> lateRefusal_;
  WeakPtrFactory<KGlobalAccelHotKeys> weak_{this};
};

}  // namespace gp::wayland
