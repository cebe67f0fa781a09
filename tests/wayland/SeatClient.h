#pragma once
// A Wayland connection of the tests' own bound to the compositor's first
// seat and to one manager global that makes input devices for it (a
// virtual keyboard's or pointer's). Blocks while it talks to the
// compositor; test thread.
#include <wayland-client.h>

#include <cstdint>
#include <memory>
#include <string>

namespace gp::swaytest {

class SeatClient {
 public:
  // Connects to the compositor at `socket` (a path or a name in
  // XDG_RUNTIME_DIR) and binds `manager`; none when it cannot, with the
  // reason in `why`.
  static std::unique_ptr<SeatClient> connect(const std::string& socket, const wl_interface& manager, std::string* why);
  ~SeatClient();
  SeatClient(const SeatClient&) = delete;
  SeatClient& operator=(const SeatClient&) = delete;

  wl_display* display() const { return display_; }
  wl_seat* seat() const { return seat_; }
  wl_proxy* manager() const { return manager_; }
  // Whether the compositor took everything sent so far.
  bool roundtrip() { return wl_display_roundtrip(display_) >= 0; }
  // A timestamp in milliseconds, as input events carry.
  static uint32_t now();

 private:
  SeatClient() = default;
  wl_display* display_ = nullptr;
  wl_registry* registry_ = nullptr;
  wl_seat* seat_ = nullptr;
  wl_proxy* manager_ = nullptr;
  const char* managerName_ = nullptr;
  uint32_t managerGlobal_ = 0, seatGlobal_ = 0;
};

}  // namespace gp::swaytest
