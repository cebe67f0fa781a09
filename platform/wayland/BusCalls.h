#pragma once
// Method calls on the session bus that nobody waits for: each reply (or
// error) goes to its callback on the main loop. The calls still out are
// dropped with this object, so no callback outlives its owner. Main thread
// only.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/dbus/SessionBus.h"
#include "platform/foundation/Expected.h"

namespace gp::wayland {

class BusCalls {
 public:
  // Appends the call's arguments; a negative errno when it cannot.
  using Arguments = std::function<int(sd_bus_message*)>;
  // The reply, or an error reply (sd_bus_message_is_method_error).
  using Reply = std::function<void(sd_bus_message*)>;

  explicit BusCalls(dbus::SessionBus& bus) : bus_(bus) {}
  BusCalls(const BusCalls&) = delete;
  BusCalls& operator=(const BusCalls&) = delete;

  Expected<void> call(const std::string& destination, const std::string& path, const std::string& interface,
                      const std::string& member, const Arguments& arguments, Reply done = {});

  // The unique name that owns `name` now; none (with the error text) when
  // nobody does. Nothing comes once this object is gone.
  using Owner = std::function<void(const std::optional<std::string>& owner, const std::string& why)>;
  Expected<void> askOwner(const std::string& name, Owner done);

  dbus::SessionBus& bus() const { return bus_; }
  std::size_t pending() const { return pending_.size(); }

  // An error reply's name and message, for the log.
  static std::string errorText(sd_bus_message* reply);

 private:
  struct Pending {
    BusCalls* owner = nullptr;
    std::uint64_t id = 0;
    Reply done;
    dbus::Slot slot;
  };
  static int onReply(sd_bus_message* reply, void* pending, sd_bus_error* error);

  dbus::SessionBus& bus_;
  std::map<std::uint64_t, std::unique_ptr<Pending>> pending_;
  std::uint64_t next_ = 1;
};

}  // namespace gp::wayland
