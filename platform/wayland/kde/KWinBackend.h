#pragma once
// The KDE Plasma desktop under Wayland: windows, desktops and activation from
// our KWin script (KWinDesktop), hot keys as KDE global shortcuts
// (KGlobalAccelHotKeys). Dropping `backend` unloads the script.
#include "platform/wayland/DesktopBackendServices.h"
#include "platform/wayland/kde/KWinDesktop.h"

namespace gp::wayland {

Expected<DesktopBackendServices> connectKWinDesktop(MainLoop& loop, dbus::SessionBus& bus,
                                                    KWinDesktopOptions options);

}  // namespace gp::wayland
