/*
 * Keeps one lazily made connection and passes every request through call(), which holds the mutex
 * from connecting until the reply is in. ownerPid() and childNodes() build on call() and must not
 * lock mu_ themselves, as the mutex is not recursive.
 */
#include "platform/terminals/TerminalBus.h"

#include <cerrno>

namespace gp::terminals {

namespace {
constexpr const char* kBus = "org.freedesktop.DBus";
constexpr const char* kBusPath = "/org/freedesktop/DBus";
}  // namespace

// Needs mu_ held. The pointer is borrowed from bus_ and dies when finish() resets it, so it must
// not be kept beyond the call.
Expected<dbus::BlockingBus*> TerminalBus::connected() {
  if (bus_) return bus_.get();
  if (address_.empty()) return makeError("there is no session bus", ENOENT);
  auto bus = dbus::BlockingBus::connect(address_);
  if (!bus) return makeError("the session bus: " + bus.error().message, bus.error().code);
  bus_ = std::move(*bus);
  return bus_.get();
}

Expected<dbus::Message> TerminalBus::finish(dbus::Message& call, const std::string& what) {
  if (!call) return makeError(what + ": the call could not be made", EINVAL);
  auto result = bus_->call(call, kCallTimeout);
  if (result.ok()) return std::move(result.reply);
  // A connection that broke is made again on the next call; an error reply
  // leaves it as it is.
  if (result.error.name.empty()) bus_.reset();
  // Codes arrive as negative errno values and are turned positive, so -ETIMEDOUT becomes
  // ETIMEDOUT; 0 becomes EIO.
  return makeError(what + ": " + result.error.text(), result.code ? -result.code : EIO);
}

Expected<pid_t> TerminalBus::ownerPid(const std::string& name) {
  if (!dbus::isBusName(name)) return makeError("not a bus name: " + name, EINVAL);
  auto reply = call(kBus, kBusPath, kBus, "GetConnectionUnixProcessID", name);
  if (!reply) return reply.error();
  std::uint32_t pid = 0;
  // pid stays 0 unless the read fills it, and 0 names no process, so both cases fail rather than
  // reach a caller's comparison.
  if (!reply->read(pid) || pid == 0) return makeError(name + ": the bus gave no process", EPROTO);
  return static_cast<pid_t>(pid);
}

Expected<std::vector<std::string>> TerminalBus::childNodes(const std::string& destination, const std::string& path) {
  auto reply = call(destination, path, "org.freedesktop.DBus.Introspectable", "Introspect");
  if (!reply) return reply.error();
  std::string xml;
  if (!reply->read(xml)) return makeError(destination + " " + path + ": no introspection data", EPROTO);
  return childNodeNames(xml);
}

}  // namespace gp::terminals
