/*
 * Reads the Shell's reply about one extension and words it as a line for the log. The first
 * function takes the state and the error text from the reply's dictionary, leaving a missing or
 * wrongly typed member at its default. The second picks a sentence by state and, where there is
 * something to do, adds the command or the reinstall advice.
 */
#include "platform/wayland/gnome/ShellExtensionState.h"

#include <cerrno>
#include <cmath>
#include <map>

#include "platform/dbus/Marshal.h"
#include "platform/foundation/SystemLog.h"

namespace gp::wayland {

Expected<ShellExtensionInfo> readShellExtensionInfo(dbus::Message& reply) {
  if (!reply || reply.isError()) return makeError("GNOME Shell refused the call", EIO);
  std::map<std::string, dbus::Variant> members;
  if (!reply.read(members)) return makeError("GNOME Shell's answer is not a dictionary", EBADMSG);
  ShellExtensionInfo info;
  if (auto found = members.find("state"); found != members.end()) {
    // A state outside the int range (or not a number) is no state we know.
    if (std::optional<double> number = found->second.get<double>()) {
      // The range is checked before the cast because converting a double that does not fit an int
      // is undefined. 2.0 becomes 2, while -5, 1000 and NaN become -1, which remains distinct from
      // a state that was absent.
      info.state = std::isfinite(*number) && *number >= 0 && *number < 1000 ? static_cast<int>(*number) : -1;
    }
  }
  // The text is stored as received, whatever the state; only the sentence for the Error state
  // prints it, after making it printable.
  if (auto found = members.find("error"); found != members.end()) {
    if (std::optional<std::string> text = found->second.get<std::string>()) info.error = *text;
  }
  return info;
}

std::string describeShellExtension(const ShellExtensionInfo& info, std::string_view uuid) {
  const std::string name = "the GNOME Shell extension " + std::string(uuid);
  const std::string enable = std::string("`gnome-extensions enable ") + std::string(uuid) + "`";
  const std::string reinstall =
      "install the app again with its installer, which puts in the form for this GNOME Shell, and log in again";
  // An absent state is handled before the switch, which dereferences it, and gets the same
  // sentence as an uninstalled extension.
  if (!info.state || *info.state == static_cast<int>(ShellExtensionStateCode::Uninstalled)) {
    return name + " is not known to the running GNOME Shell: " + reinstall +
           " (under Wayland the Shell reads a new extension only at login)";
  }
  // There is no default case: a number that matches none of these leaves the switch and reaches
  // the last return, which prints it.
  switch (static_cast<ShellExtensionStateCode>(*info.state)) {
    case ShellExtensionStateCode::Enabled:
      return name + " is enabled, yet its window service is not on the session bus";
    case ShellExtensionStateCode::Disabled:
    case ShellExtensionStateCode::Initialized:
      return name + " is not enabled: run " + enable;
    // The cut comes before the conversion, so at most 300 bytes are processed however long the
    // text is.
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
    // This state has already been answered above the switch.
    case ShellExtensionStateCode::Uninstalled: break;
  }
  return name + " is in a state GNOME Shell did not have when this was written (" + std::to_string(*info.state) +
         "): run " + enable + " and log in again";
}

}  // namespace gp::wayland
