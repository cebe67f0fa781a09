#pragma once
// Our GNOME Shell extension on the session bus (org.glimmerpod.ShellWindows
// at /org/glimmerpod/ShellWindows): it lists the windows and workspaces as
// JSON, says when they changed, and brings a window or a workspace forward.
// Calls go to the unique name believed to be GNOME Shell's own connection
// (at()), never to the well-known name, which anyone may take. Main thread.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/dbus/RemoteInterface.h"

namespace gp::wayland {

inline constexpr const char* kShellWindowsService = "org.glimmerpod.ShellWindows";
inline constexpr const char* kShellWindowsPath = "/org/glimmerpod/ShellWindows";
inline constexpr const char* kShellWindowsInterface = "org.glimmerpod.ShellWindows";
inline constexpr const char* kShellExtensionUuid = "glimmerpod-windows@glimmerpod.app";

class ShellWindowsExtension {
 public:
  explicit ShellWindowsExtension(dbus::SessionBus& bus)
      : extension_(bus, kShellWindowsService, kShellWindowsPath, kShellWindowsInterface) {}

  // The extension as the connection `owner` serves it.
  ShellWindowsExtension at(const std::string& owner) const { return ShellWindowsExtension(extension_.at(owner)); }

  // Changed (the whole document), sent by the well-known name's owner alone.
  Expected<dbus::Slot> onChanged(dbus::SessionBus::SignalHandler fn) {
    return extension_.listen("Changed", std::move(fn));
  }
  Expected<void> windows(std::function<void(Expected<std::string>)> done) {
    return extension_.call<std::string>("GetWindows", std::move(done));
  }
  // Whether the window was there to bring forward, to `done`.
  Expected<void> activate(const std::string& id, std::function<void(Expected<bool>)> done) {
    return extension_.call<bool>("Activate", std::move(done), id);
  }
  Expected<void> activateOwn(std::uint32_t xid, std::function<void(Expected<bool>)> done) {
    return extension_.call<bool>("ActivateOwn", std::move(done), xid);
  }
  Expected<void> showWorkspace(std::int32_t workspace) {
    return extension_.callForReply("ShowWorkspace", [](dbus::Message&) {}, workspace);
  }

 private:
  explicit ShellWindowsExtension(dbus::RemoteInterface extension) : extension_(std::move(extension)) {}
  dbus::RemoteInterface extension_;
};

// Where GNOME Shell says how each extension is (org.gnome.Shell.Extensions
// at /org/gnome/Shell of "org.gnome.Shell").
inline constexpr const char* kGnomeShellService = "org.gnome.Shell";
inline constexpr const char* kGnomeShellPath = "/org/gnome/Shell";
inline constexpr const char* kGnomeShellExtensionsInterface = "org.gnome.Shell.Extensions";

class GnomeShellExtensions {
 public:
  explicit GnomeShellExtensions(dbus::SessionBus& bus)
      : extensions_(bus, kGnomeShellService, kGnomeShellPath, kGnomeShellExtensionsInterface) {}

  // GetExtensionInfo's reply (a{sv}) for `uuid`, to `done`.
  Expected<void> info(const std::string& uuid, dbus::SessionBus::ReplyHandler done) {
    return extensions_.callForReply("GetExtensionInfo", std::move(done), uuid);
  }

 private:
  dbus::RemoteInterface extensions_;
};

}  // namespace gp::wayland
