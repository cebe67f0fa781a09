#pragma once
// KWin's scripting service on the session bus (org.kde.kwin.Scripting at
// /Scripting of "org.kde.KWin"): scripts are loaded by file and plugin name,
// started together, and unloaded by plugin name. Main thread.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/dbus/RemoteInterface.h"

namespace gp::wayland {

inline constexpr const char* kKWinService = "org.kde.KWin";

class KWinScripting {
 public:
  explicit KWinScripting(dbus::SessionBus& bus) : scripting_(bus, kKWinService, "/Scripting", "org.kde.kwin.Scripting") {}

  // The script's id (negative: not loaded), to `done`.
  Expected<void> loadScript(const std::string& path, const std::string& plugin,
                            std::function<void(Expected<std::int32_t>)> done) {
    return scripting_.call<std::int32_t>("loadScript", std::move(done), path, plugin);
  }
  // Runs every script loaded and not yet running.
  Expected<void> start() { return scripting_.send("start"); }
  Expected<void> unloadScript(const std::string& plugin) { return scripting_.send("unloadScript", plugin); }

 private:
  dbus::RemoteInterface scripting_;
};

}  // namespace gp::wayland
