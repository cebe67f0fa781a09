#pragma once
// The bus daemon itself (org.freedesktop.DBus): who owns a name, which
// process a connection is, and the word when a name changes hands.
#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/dbus/RemoteInterface.h"

namespace gp::dbus {

class BusDaemon {
 public:
  static constexpr const char* kName = "org.freedesktop.DBus";

  explicit BusDaemon(SessionBus& bus) : daemon_(bus, kName, "/org/freedesktop/DBus", kName) {}

  // The process behind `name` (a unique or a well-known name), to `done`.
  Expected<void> processOf(const std::string& name, std::function<void(Expected<std::uint32_t>)> done) {
    return daemon_.call<std::uint32_t>("GetConnectionUnixProcessID", std::move(done), name);
  }
  // Whether a program owns `name` now, to `done`.
  Expected<void> hasOwner(const std::string& name, std::function<void(Expected<bool>)> done) {
    return daemon_.call<bool>("NameHasOwner", std::move(done), name);
  }
  // The same, waited for (any thread).
  Expected<pid_t> processOfNow(const std::string& name, double timeout);
  // Every name on the bus now, waited for.
  Expected<std::vector<std::string>> namesNow(double timeout) {
    return daemon_.wait<std::vector<std::string>>(timeout, "ListNames");
  }
  // NameOwnerChanged for `name`: (name, old owner, new owner), from the
  // daemon alone.
  Expected<Slot> onOwnerChanged(const std::string& name, SessionBus::SignalHandler fn) {
    return daemon_.listen("NameOwnerChanged", std::move(fn), name);
  }

 private:
  RemoteInterface daemon_;
};

}  // namespace gp::dbus
