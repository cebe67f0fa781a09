#pragma once
// The desktop portal's `color-scheme` (namespace org.freedesktop.appearance)
// read once through Settings.ReadOne (Read on portals older than it) and
// followed through the SettingChanged signal. Asynchronous throughout; the
// sink hears the value each time it is known, none when no portal answers.
// Private to this floor.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/dbus/SessionBus.h"
#include "platform/foundation/Expected.h"
#include "platform/portal/DesktopPortal.h"
#include "platform/foundation/WeakPtr.h"

namespace gp::portal {

class PortalColorScheme {
 public:
  using Sink = std::function<void(std::optional<uint32_t>)>;
  // On `bus`, the program's connection; none: an error.
  static Expected<std::unique_ptr<PortalColorScheme>> start(std::shared_ptr<dbus::SessionBus> bus, Sink sink);
  ~PortalColorScheme();
  PortalColorScheme(const PortalColorScheme&) = delete;
  PortalColorScheme& operator=(const PortalColorScheme&) = delete;

 private:
  PortalColorScheme(std::shared_ptr<dbus::SessionBus> bus, Sink sink);
  void read(const char* method);
  void answered(dbus::Message& reply);
  void changed(dbus::Message& signal);

  std::shared_ptr<dbus::SessionBus> bus_;
  PortalSettings settings_;
  Sink sink_;
  dbus::Slot match_;
  bool triedOldRead_ = false;
  WeakPtrFactory<PortalColorScheme> weak_{this};
};

}  // namespace gp::portal
