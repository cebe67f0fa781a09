#pragma once
// The GNOME desktop under Wayland: windows, workspaces and activation from our
// Shell extension (GnomeShellDesktop), hot keys as GNOME custom keybindings
// that start `<program> --hotkey <word>` (GnomeKeybindings). Dropping
// `backend` removes the keybindings.
#include "platform/wayland/DesktopBackendServices.h"
#include "platform/wayland/gnome/GSettingsStore.h"
#include "platform/wayland/gnome/GnomeShellDesktop.h"

namespace gp::wayland {

struct GnomeShellBackendOptions {
  GnomeShellDesktopOptions desktop;
  std::string program;                       // the app's executable, absolute
  std::shared_ptr<GSettingsStore> settings;  // empty: the gsettings program
};

// Where GNOME's settings are written: straight to dconf over the program's
// session-bus connection `bus` (read through `gsettings`), unless
// GSETTINGS_BACKEND (`gsettingsBackend`) names another backend, which only
// `gsettings` then reaches.
std::shared_ptr<GSettingsStore> gnomeSettingsStore(const std::string& gsettingsBackend,
                                                   std::shared_ptr<dbus::SessionBus> bus);

Expected<DesktopBackendServices> connectGnomeShellDesktop(MainLoop& loop, dbus::SessionBus& bus,
                                                          GnomeShellBackendOptions options);

}  // namespace gp::wayland
