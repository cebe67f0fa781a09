#pragma once
// The session bus as the terminal tab services use it: a blocking connection
// of its own (the jump runs on a queue, never on the main loop), made on the
// first call and again after it broke, one call at a time, each bounded by a
// time-out. It also says which process owns a bus name, so a service is only
// believed when it is the terminal process the session runs under.
#include <sys/types.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/dbus/BlockingBus.h"
#include "platform/foundation/Expected.h"
#include "platform/terminals/IntrospectedNodes.h"

namespace gp::terminals {

class TerminalBus {
 public:
  static constexpr double kCallTimeout = 1.0;

  // `address` as DBUS_SESSION_BUS_ADDRESS gives it; empty: no bus (every
  // call fails).
  explicit TerminalBus(std::string address) : address_(std::move(address)) {}

  // The reply to a call, or why there is none.
  template <typename... A>
  Expected<dbus::Message> call(const std::string& destination, const std::string& path, const std::string& interface,
                               const std::string& member, const A&... args) {
    std::lock_guard lock(mu_);
    auto bus = connected();
    if (!bus) return bus.error();
    dbus::Message m = (*bus)->newCall(destination, path, interface, member, args...);
    return finish(m, destination + " " + member);
  }

  // The process that owns `name` on the bus (a well-known or a unique name).
  Expected<pid_t> ownerPid(const std::string& name);
  // The names of the objects right below `path` of `destination`, by its
  // introspection data.
  Expected<std::vector<std::string>> childNodes(const std::string& destination, const std::string& path);

 private:
  Expected<dbus::BlockingBus*> connected();
  Expected<dbus::Message> finish(dbus::Message& call, const std::string& what);

  std::string address_;
  std::mutex mu_;
  std::unique_ptr<dbus::BlockingBus> bus_;
};

}  // namespace gp::terminals
