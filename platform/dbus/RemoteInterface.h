#pragma once
// One interface of an object another program has on the session bus: its
// bus name, object path and interface name, held here so that the proxy
// built on it (DconfWriter, KonsoleSession, ShellExtension …) writes them
// once and its callers call typed methods.
//
//   RemoteInterface idle(bus, "org.gnome.Mutter.IdleMonitor", "/org/gnome/Mutter/IdleMonitor/Core",
//                        "org.gnome.Mutter.IdleMonitor");
//   idle.call<std::uint64_t>("GetIdletime", [](Expected<std::uint64_t> ms) { ... });
//
// call, send and listen are asynchronous and main thread only, like the bus.
// wait() blocks for the reply and may be used from any thread: a queue's
// call is made on the main loop (the one thread that touches the
// connection) while the queue waits, so the main loop must not wait on that
// queue meanwhile. A value of this type is cheap to copy; the bus outlives it.
#include <string>
#include <utility>

#include "platform/dbus/SessionBus.h"

namespace gp::dbus {

class RemoteInterface {
 public:
  RemoteInterface(SessionBus& bus, std::string destination, std::string path, std::string interface)
      : bus_(&bus), destination_(std::move(destination)), path_(std::move(path)), interface_(std::move(interface)) {}

  const std::string& destination() const { return destination_; }
  const std::string& path() const { return path_; }
  const std::string& interface() const { return interface_; }
  // The same interface of the object at `path` of `destination` (a Konsole
  // of another process, the unique name that owns a well-known one).
  RemoteInterface at(std::string destination, std::string path) const {
    return RemoteInterface(*bus_, std::move(destination), std::move(path), interface_);
  }
  RemoteInterface at(std::string destination) const { return at(std::move(destination), path_); }

  // A call whose reply (its one value of type R; void: none) reaches `done`
  // on the main loop, as SessionBus::call, within the bus's default time-out.
  template <typename R, typename F, typename... A>
  Expected<void> call(const std::string& member, F done, const A&... args) {
    Message m = bus_->newCall(destination_, path_, interface_, member, args...);
    return bus_->call<R>(m, std::move(done));
  }
  // The same with the reply message itself (its sender, several values).
  template <typename... A>
  Expected<void> callForReply(const std::string& member, SessionBus::ReplyHandler done, const A&... args) {
    Message m = bus_->newCall(destination_, path_, interface_, member, args...);
    return bus_->call(m, std::move(done));
  }
  // A call nobody waits for.
  template <typename... A>
  Expected<void> send(const std::string& member, const A&... args) {
    Message m = bus_->newCall(destination_, path_, interface_, member, args...);
    return bus_->send(m);
  }
  // The interface's signal `member` from the destination's owner (with
  // `arg0` its first argument, when given), until the slot goes.
  Expected<Slot> listen(const std::string& member, SessionBus::SignalHandler fn, const std::string& arg0 = "") {
    return bus_->match({destination_, path_, interface_, member, arg0}, std::move(fn));
  }
  // The same from any sender: for a service that signals from a name other
  // than the one it is called at (its checks are then the handler's).
  Expected<Slot> listenFromAnyone(const std::string& member, SessionBus::SignalHandler fn) {
    return bus_->match({"", path_, interface_, member, ""}, std::move(fn));
  }

  // The reply's one value of type R (void: none), waiting at most `timeout`
  // seconds for it; from any thread.
  template <typename R, typename... A>
  Expected<R> wait(double timeout, const std::string& member, const A&... args) {
    return bus_->callAndWait<R>(
        [destination = destination_, path = path_, interface = interface_, member,
         ... args = args](SessionBus& bus) { return bus.newCall(destination, path, interface, member, args...); },
        timeout);
  }

 private:
  SessionBus* bus_;
  std::string destination_, path_, interface_;
};

}  // namespace gp::dbus
