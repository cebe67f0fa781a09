#pragma once
// A connection to a bus that waits for each reply, for reads made off the
// main loop (a serial queue reading other applications' accessibility
// trees). It has no loop: nothing arrives but the replies it waits for. One
// call at a time: its owner keeps callers from overlapping.
#include <memory>
#include <optional>
#include <string>

#include "platform/dbus/Message.h"
#include "platform/foundation/Expected.h"

namespace gp::dbus {

class BlockingBus {
 public:
  static Expected<std::unique_ptr<BlockingBus>> connect(const std::string& address);
  ~BlockingBus();
  BlockingBus(const BlockingBus&) = delete;
  BlockingBus& operator=(const BlockingBus&) = delete;

  template <typename... A>
  Message newCall(const std::string& destination, const std::string& path, const std::string& interface,
                  const std::string& member, const A&... args) {
    return Message::methodCall(bus_, destination, path, interface, member, args...);
  }

  // The reply, or why there is none: an error reply's name and text, or
  // (code, a negative errno, with the name empty) the call failing here.
  struct Result {
    Message reply;
    BusError error;
    int code = 0;
    bool ok() const { return static_cast<bool>(reply); }
  };
  // Waits at most `timeout` seconds.
  Result call(Message& call, double timeout);

 private:
  explicit BlockingBus(sd_bus* bus) : bus_(bus) {}
  sd_bus* bus_;
};

}  // namespace gp::dbus
