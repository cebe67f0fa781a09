#pragma once
// The desktop portal's interfaces this program speaks to, on the session
// bus ("org.freedesktop.portal.Desktop" at /org/freedesktop/portal/desktop):
// Settings (a value and its changes) and FileChooser (OpenFile, answered
// through a Request object's Response signal). Main thread.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/dbus/RemoteInterface.h"

namespace gp::portal {

inline constexpr const char* kPortalService = "org.freedesktop.portal.Desktop";
inline constexpr const char* kPortalPath = "/org/freedesktop/portal/desktop";

class PortalSettings {
 public:
  explicit PortalSettings(dbus::SessionBus& bus)
      : settings_(bus, kPortalService, kPortalPath, "org.freedesktop.portal.Settings") {}

  // `method` "ReadOne" (one variant) or "Read" (older portals: a variant in a variant).
  Expected<void> read(const char* method, const std::string& nameSpace, const std::string& key,
                      dbus::SessionBus::ReplyHandler done) {
    return settings_.callForReply(method, std::move(done), nameSpace, key);
  }
  // SettingChanged (namespace, key, value), from whichever name the portal
  // sends it: the handler reads what it needs.
  Expected<dbus::Slot> onSettingChanged(dbus::SessionBus::SignalHandler fn) {
    return settings_.listenFromAnyone("SettingChanged", std::move(fn));
  }

 private:
  dbus::RemoteInterface settings_;
};

class PortalFileChooserCalls {
 public:
  // a{sv}, kept in order.
  using Options = std::vector<std::pair<std::string, dbus::Variant>>;

  explicit PortalFileChooserCalls(dbus::SessionBus& bus)
      : chooser_(bus, kPortalService, kPortalPath, "org.freedesktop.portal.FileChooser"),
        requests_(bus, "", "", "org.freedesktop.portal.Request") {}

  // OpenFile: the reply is the path of the request whose Response answers.
  Expected<void> openFile(const std::string& parent, const std::string& title, const Options& options,
                          dbus::SessionBus::ReplyHandler done) {
    return chooser_.callForReply("OpenFile", std::move(done), parent, title, options);
  }
  // Every request's Response (code, results), from any request object.
  Expected<dbus::Slot> onResponse(dbus::SessionBus::SignalHandler fn) {
    return requests_.listenFromAnyone("Response", std::move(fn));
  }

 private:
  dbus::RemoteInterface chooser_, requests_;
};

}  // namespace gp::portal
