#pragma once
// A test's client of a Wayland compositor, bound to its first seat and to
// one manager global (the virtual keyboard's or pointer's), for the device
// the manager makes on that seat. The device is destroyed (and the
// compositor told) before the connection closes. Test thread.
#include <wayland-client.h>

#include <cstdint>
#include <memory>
#include <string>

namespace gp::swaytest {

struct SeatClient {
  // None when the compositor offers no such manager or no seat, with the
  // reason in `why`.
  static std::unique_ptr<SeatClient> connect(const std::string& socket, const wl_interface& manager,
                                             std::string* why);
  ~SeatClient();
  // Destroys the device with its protocol's destroy request (`request`).
  void setDevice(wl_proxy* made, std::uint32_t destroyRequest) { device = made, destroy = destroyRequest; }
  // Milliseconds, as input events carry them.
  std::uint32_t now() const;

  wl_display* display = nullptr;
  wl_registry* registry = nullptr;
  wl_seat* seat = nullptr;
  wl_proxy* manager = nullptr;
  wl_proxy* device = nullptr;
  std::uint32_t destroy = 0;
  std::uint32_t managerName = 0, seatName = 0;
  const wl_interface* managerInterface = nullptr;
};

}  // namespace gp::swaytest
