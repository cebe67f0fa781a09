/*
 * Asks the daemon for a name's process and waits, rejecting a malformed name before the call and a
 * process id of 0 after it.
 */
#include "platform/dbus/BusDaemon.h"

#include <cerrno>

namespace gp::dbus {

Expected<pid_t> BusDaemon::processOfNow(const std::string& name, double timeout) {
  if (!isBusName(name)) return makeError("not a bus name: " + name, EINVAL);
  auto pid = daemon_.wait<std::uint32_t>(timeout, "GetConnectionUnixProcessID", name);
  if (!pid) return pid.error();
  if (*pid == 0) return makeError(name + ": the bus gave no process", EPROTO);
  return static_cast<pid_t>(*pid);
}

}  // namespace gp::dbus
