#include "platform/wayland/gnome/ShellExtensionState.h"

#include <cerrno>
#include <cmath>
#include <cstring>

#include "platform/foundation/SystemLog.h"

namespace gp::wayland {

Expected<ShellExtensionInfo> readShellExtensionInfo(sd_bus_message* reply) {
  if (!reply || sd_bus_message_is_method_error(reply, nullptr)) return makeError("GNOME Shell refused the call", EIO);
  ShellExtensionInfo info;
  int r = sd_bus_message_enter_container(reply, 'a', "{sv}");
  if (r <= 0) return makeError("GNOME Shell's answer is not a dictionary", EBADMSG);
  while ((r = sd_bus_message_enter_container(reply, 'e', "sv")) > 0) {
    const char* key = nullptr;
    if (sd_bus_message_read(reply, "s", &key) < 0 || !key) return makeError("a bad key in GNOME Shell's answer", EBADMSG);
    const char* contents = nullptr;
    char type = 0;
    if (sd_bus_message_peek_type(reply, &type, &contents) < 0 || !contents) {
      return makeError("a bad value in GNOME Shell's answer", EBADMSG);
    }
    double number = 0;
    const char* text = nullptr;
    if (std::strcmp(key, "state") == 0 && std::strcmp(contents, "d") == 0) {
      if (sd_bus_message_read(reply, "v", "d", &number) < 0) return makeError("a bad state", EBADMSG);
      // A state outside the int range (or not a number) is no state we know.
      if (std::isfinite(number) && number >= 0 && number < 1000) info.state = static_cast<int>(number);
      else info.state = -1;
    } else if (std::strcmp(key, "error") == 0 && std::strcmp(contents, "s") == 0) {
      if (sd_bus_message_read(reply, "v", "s", &text) < 0) return makeError("a bad error text", EBADMSG);
      info.error = text ? text : "";
    } else if (sd_bus_message_skip(reply, "v") < 0) {
      return makeError("a bad value in GNOME Shell's answer", EBADMSG);
    }
    if (sd_bus_message_exit_container(reply) < 0) return makeError("a bad entry in GNOME Shell's answer", EBADMSG);
  }
  if (r < 0) return makeError("GNOME Shell's answer ends early", EBADMSG);
  return info;
}

std::string describeShellExtension(const ShellExtensionInfo& info, std::string_view uuid) {
  const std::string name = "the GNOME Shell extension " + std::string(uuid);
  const std::string enable = std::string("`gnome-extensions enable ") + std::string(uuid) + "`";
  const std::string reinstall =
      "install the app again with its installer, which puts in the form for this GNOME Shell, and log in again";
  if (!info.state || *info.state == static_cast<int>(ShellExtensionStateCode::Uninstalled)) {
    return name + " is not known to the running GNOME Shell: " + reinstall +
           " (under Wayland the Shell reads a new extension only at login)";
  }
  switch (static_cast<ShellExtensionStateCode>(*info.state)) {
    case ShellExtensionStateCode::Enabled:
      return name + " is enabled, yet its window service is not on the session bus";
    case ShellExtensionStateCode::Disabled:
    case ShellExtensionStateCode::Initialized:
      return name + " is not enabled: run " + enable;
    case ShellExtensionStateCode::Error:
      // The Shell's own text, made one printable line and kept short.
      return name + " failed in GNOME Shell (" +
             SystemLog::printable(std::string_view(info.error).substr(0, 300)) + "): " + reinstall;
    case ShellExtensionStateCode::OutOfDate:
      return name + " is out of date for this GNOME Shell (its metadata lists other versions): " + reinstall;
    case ShellExtensionStateCode::Downloading:
    case ShellExtensionStateCode::Disabling:
    case ShellExtensionStateCode::Enabling:
      return name + " is being switched on or off by GNOME Shell (state " + std::to_string(*info.state) + ")";
    case ShellExtensionStateCode::Uninstalled: break;
  }
  return name + " is in a state GNOME Shell did not have when this was written (" + std::to_string(*info.state) +
         "): run " + enable + " and log in again";
}

}  // namespace gp::wayland
