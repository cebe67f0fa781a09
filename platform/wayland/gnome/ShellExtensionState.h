#pragma once
// What GNOME Shell itself says of an extension: org.gnome.Shell.Extensions'
// GetExtensionInfo(uuid) on org.gnome.Shell answers a{sv} with the
// extension's "state" (a double) and, when it failed, its "error" text. An
// extension the running Shell has not read (installed since the login, under
// Wayland) comes back as an empty dictionary. The states' numbers are the
// same from GNOME 42 to 49 (46 renamed ENABLED/DISABLED to ACTIVE/INACTIVE).
#include <optional>
#include <string>
#include <string_view>

#include "platform/dbus/Message.h"
#include "platform/foundation/Expected.h"

namespace gp::wayland {

enum class ShellExtensionStateCode : int {
  Enabled = 1,
  Disabled = 2,
  Error = 3,
  OutOfDate = 4,
  Downloading = 5,
  Initialized = 6,
  Disabling = 7,
  Enabling = 8,
  Uninstalled = 99,
};

struct ShellExtensionInfo {
  std::optional<int> state;  // none: the Shell does not know the extension
  std::string error;         // the Shell's text when it failed
};

// Reads GetExtensionInfo's reply; an error when it is an error reply or not an a{sv}.
Expected<ShellExtensionInfo> readShellExtensionInfo(dbus::Message& reply);

// Why the extension's window service is not on the bus, as the Shell sees
// it, with what to do: one line for the log.
std::string describeShellExtension(const ShellExtensionInfo& info, std::string_view uuid);

}  // namespace gp::wayland
