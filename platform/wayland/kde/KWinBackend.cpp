/*
 * Starts the KWin desktop, then the hot keys, and gathers both into one set of services. If either
 * fails, its error is returned and nothing is kept.
 */
#include "platform/wayland/kde/KWinBackend.h"

#include "platform/wayland/kde/KGlobalAccelHotKeys.h"

namespace gp::wayland {

Expected<DesktopBackendServices> connectKWinDesktop(MainLoop& loop, dbus::SessionBus& bus,
                                                    KWinDesktopOptions options) {
  // Read before the options are moved into start() below.
  SystemLog* log = options.log;
  auto desktop = KWinDesktop::start(loop, bus, std::move(options));
  if (!desktop) return desktop.error();
  auto hotKeys = std::make_shared<KGlobalAccelHotKeys>(bus, log);
  if (auto heard = hotKeys->start(); !heard) return heard.error();
  struct Parts {
    std::shared_ptr<KWinDesktop> desktop;
    std::shared_ptr<KGlobalAccelHotKeys> hotKeys;
  };
  DesktopBackendServices services;
  services.name = "KWin";
  services.windowList = (*desktop)->feed().windowList();
  services.spaces = (*desktop)->feed().spaces();
  services.workspace = (*desktop)->feed().workspace();
  services.hotKeys = hotKeys;
  // The feed's commands hold the desktop only weakly, so `backend` is what keeps it and the hot
  // keys alive.
  services.backend = std::make_shared<Parts>(Parts{*desktop, hotKeys});
  services.notes.push_back("KWin: windows and desktops from our KWin script, hot keys as KDE global shortcuts");
  return services;
}

}  // namespace gp::wayland
