/*
 * Gathers the compositor's globals in a single roundtrip, then binds the first seat and the
 * requested manager, both at version 1. Registry events fill in the two global names the binds
 * use. A client is returned only when both were announced; otherwise the half-built one is
 * destroyed on return, which closes its connection.
 */
#include "tests/wayland/SeatClient.h"

#include <chrono>
#include <cstring>

namespace gp::swaytest {

std::unique_ptr<SeatClient> SeatClient::connect(const std::string& socket, const wl_interface& manager,
                                                std::string* why) {
  std::unique_ptr<SeatClient> self(new SeatClient());
  self->display_ = wl_display_connect(socket.c_str());
  if (!self->display_) {
    *why = "cannot connect to " + socket;
    return nullptr;
  }
  self->managerName_ = manager.name;
  self->registry_ = wl_display_get_registry(self->display_);
  // Static because libwayland keeps the pointer, not a copy.
  static const wl_registry_listener listener = {
      [](void* data, wl_registry*, uint32_t name, const char* interface, uint32_t) {
        auto* client = static_cast<SeatClient*>(data);
        if (std::strcmp(interface, client->managerName_) == 0) client->managerGlobal_ = name;
        if (std::strcmp(interface, wl_seat_interface.name) == 0 && !client->seatGlobal_) client->seatGlobal_ = name;
      },
      [](void*, wl_registry*, uint32_t) {}};
  wl_registry_add_listener(self->registry_, &listener, self.get());
  // The global events are handled inside this call; without it both names would still be 0, which
  // stands for not announced.
  wl_display_roundtrip(self->display_);
  if (!self->managerGlobal_ || !self->seatGlobal_) {
    *why = std::string("the compositor offers no ") + manager.name + " or no seat";
    return nullptr;
  }
  self->seat_ = static_cast<wl_seat*>(wl_registry_bind(self->registry_, self->seatGlobal_, &wl_seat_interface, 1));
  self->manager_ = static_cast<wl_proxy*>(wl_registry_bind(self->registry_, self->managerGlobal_, &manager, 1));
  return self;
}

SeatClient::~SeatClient() {
  // Proxies go before the display they belong to; connect can give up with some of them still
  // null.
  if (manager_) wl_proxy_destroy(manager_);
  if (seat_) wl_seat_destroy(seat_);
  if (registry_) wl_registry_destroy(registry_);
  if (display_) wl_display_disconnect(display_);
}

uint32_t SeatClient::now() {
  using namespace std::chrono;
  return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

}  // namespace gp::swaytest
