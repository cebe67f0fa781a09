/*
 * Opens an sd-bus connection and makes blocking calls over it, turning negative errno results into
 * errors and replies into owned messages.
 */
#include "platform/dbus/BlockingBus.h"

#include <systemd/sd-bus.h>

#include <cerrno>
#include <cmath>
#include <cstring>

namespace gp::dbus {

Expected<std::unique_ptr<BlockingBus>> BlockingBus::connect(const std::string& address) {
  sd_bus* bus = nullptr;
  // Each step runs only if the one before it succeeded, so r keeps the first failure.
  int r = sd_bus_new(&bus);
  if (r >= 0) r = sd_bus_set_address(bus, address.c_str());
  if (r >= 0) r = sd_bus_set_bus_client(bus, 1);
  if (r >= 0) r = sd_bus_start(bus);
  if (r < 0) {
    if (bus) sd_bus_unref(bus);
    return makeError(std::strerror(-r), -r);
  }
  return std::unique_ptr<BlockingBus>(new BlockingBus(bus));
}

BlockingBus::~BlockingBus() { sd_bus_flush_close_unref(bus_); }

// The time-out is rounded up to whole microseconds: 0.25 s gives 250000, and 0.0000001 s gives 1
// rather than 0.
BlockingBus::Result BlockingBus::call(Message& call, double timeout) {
  Result result;
  if (!call) {
    result.code = -EINVAL;
    result.error.message = std::strerror(EINVAL);
    return result;
  }
  // Never 0, which would mean the bus's default of 25 s.
  const std::uint64_t usec = timeout <= 0 ? 1 : static_cast<std::uint64_t>(std::ceil(timeout * 1e6));
  sd_bus_error error = SD_BUS_ERROR_NULL;
  sd_bus_message* reply = nullptr;
  const int r = sd_bus_call(bus_, call.get(), usec, &error, &reply);
  if (r < 0) {
    result.code = r;
    // Both texts are copied here, since freeing the error releases them.
    result.error = {error.name ? error.name : "", error.message ? error.message : std::strerror(-r)};
    sd_bus_error_free(&error);
    return result;
  }
  result.reply = Message::adopt(reply);
  return result;
}

}  // namespace gp::dbus
