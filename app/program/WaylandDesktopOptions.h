#pragma once
// The KDE and GNOME backends as the program builds them (the backend choice
// calls connectKWinDesktop / connectGnomeShellDesktop with these): the KWin
// script's folder beside the single-instance socket, the app's own program
// for GNOME's keybindings, applications named by discovery's registry, and
// files and URLs opened by the Xwayland workspace.
#include <memory>

#include "platform/wayland/DesktopBackendServices.h"
#include "platform/wayland/gnome/GnomeShellBackend.h"
#include "platform/wayland/kde/KWinBackend.h"

namespace gp {

class LinuxAppServices;

// The bundle identifier of a process, as the X11 desktop names them.
std::function<std::string(pid_t)> applicationIdentifier(LinuxAppServices& platform);

wayland::KWinDesktopOptions kwinDesktopOptions(LinuxAppServices& platform, std::shared_ptr<Workspace> opener);
wayland::GnomeShellBackendOptions gnomeShellBackendOptions(LinuxAppServices& platform,
                                                           std::shared_ptr<Workspace> opener);

}  // namespace gp
