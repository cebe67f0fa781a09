#pragma once
// GNOME Terminal's search provider on the session bus
// (org.gnome.Shell.SearchProvider2 at /org/gnome/Terminal/SearchProvider of
// "org.gnome.Terminal"), whose results are the terminal's tabs. Every call
// waits for its answer, at most kCallTimeout: the terminals' services run
// on a queue.
#include <sys/types.h>

#include <map>
#include <string>
#include <vector>

#include "platform/dbus/RemoteInterface.h"

namespace gp::terminals {

class GnomeTerminalSearchProvider {
 public:
  static constexpr const char* kService = "org.gnome.Terminal";
  static constexpr const char* kPath = "/org/gnome/Terminal/SearchProvider";
  static constexpr const char* kInterface = "org.gnome.Shell.SearchProvider2";
  static constexpr double kCallTimeout = 1.0;

  explicit GnomeTerminalSearchProvider(dbus::SessionBus& bus)
      : bus_(bus), provider_(bus, kService, kPath, kInterface) {}

  // The process that owns the service's name.
  Expected<pid_t> ownerProcess();
  // What the provider says of each result ("id", "name" …).
  Expected<std::vector<std::map<std::string, dbus::Variant>>> resultMetas(const std::vector<std::string>& ids);
  // Makes the result (the tab) current and presents its window.
  Expected<void> activateResult(const std::string& id);

 private:
  dbus::SessionBus& bus_;
  dbus::RemoteInterface provider_;
};

}  // namespace gp::terminals
