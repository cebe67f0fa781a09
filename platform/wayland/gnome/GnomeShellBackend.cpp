/*
 * Chooses the settings store and puts together the services of the GNOME desktop. The desktop
 * connection starts first, and its failure ends the whole connect; the keybindings object is built
 * next. Window list, spaces and workspace come from the desktop's feed, while `backend` shares
 * ownership of both objects.
 */
#include "platform/wayland/gnome/GnomeShellBackend.h"

#include "platform/wayland/gnome/DconfSettings.h"
#include "platform/wayland/gnome/GnomeKeybindings.h"

namespace gp::wayland {

std::shared_ptr<GSettingsStore> gnomeSettingsStore(const std::string& gsettingsBackend,
                                                   std::shared_ptr<dbus::SessionBus> bus) {
  auto command = std::make_shared<GSettingsCommand>();
  // An empty name and "dconf" both lead to the direct store, provided there is a bus; "memory",
  // for instance, gets the plain command.
  if ((!gsettingsBackend.empty() && gsettingsBackend != "dconf") || !bus) return command;
  // Only the media-keys schema needs its path given here, as the custom keybinding schemas carry
  // theirs in the name.
  return std::make_shared<DconfSettings>(std::move(bus), command,
                                         std::map<std::string, std::string>{{kMediaKeysSchema, kMediaKeysPath}});
}

Expected<DesktopBackendServices> connectGnomeShellDesktop(MainLoop& loop, dbus::SessionBus& bus,
                                                          GnomeShellBackendOptions options) {
  // The log pointer is copied before options.desktop is moved away.
  SystemLog* log = options.desktop.log;
  auto desktop = GnomeShellDesktop::start(loop, bus, std::move(options.desktop));
  if (!desktop) return desktop.error();
  auto settings = options.settings ? options.settings : std::make_shared<GSettingsCommand>();
  auto hotKeys = std::make_shared<GnomeKeybindings>(std::move(settings), std::move(options.program), log);
  struct Parts {
    std::shared_ptr<GnomeShellDesktop> desktop;
    std::shared_ptr<GnomeKeybindings> hotKeys;
  };
  DesktopBackendServices services;
  services.name = "GNOME Shell";
  services.windowList = (*desktop)->feed().windowList();
  services.spaces = (*desktop)->feed().spaces();
  services.workspace = (*desktop)->feed().workspace();
  services.hotKeys = hotKeys;
  // The weak pointer keeps this callback from prolonging the desktop's life; once the desktop is
  // gone, the call does nothing.
  services.focusX11Window = [weak = std::weak_ptr<GnomeShellDesktop>(*desktop)](std::uint32_t xid) {
    if (auto shell = weak.lock()) shell->activateOwnWindow(xid);
  };
  services.backend = std::make_shared<Parts>(Parts{*desktop, hotKeys});
  services.notes.push_back(std::string("GNOME Shell: windows from the Shell extension ") + kShellExtensionUuid +
                           ", hot keys as custom keybindings running `glimmerpod --hotkey`");
  services.notes.push_back(
      "GNOME Shell: the tray item shows only with the AppIndicator extension");
  return services;
}

}  // namespace gp::wayland
