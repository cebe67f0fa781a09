#include "tests/wayland/SeatClient.h"

#include <chrono>
#include <cstring>

namespace gp::swaytest {

std::unique_ptr<SeatClient> SeatClient::connect(const std::string& socket, const wl_interface& manager,
                                                std::string* why) {
  auto self = std::make_unique<SeatClient>();
  self->managerInterface = &manager;
  self->display = wl_display_connect(socket.c_str());
  if (!self->display) {
    *why = "cannot connect to " + socket;
    return nullptr;
  }
  self->registry = wl_display_get_registry(self->display);
  static const wl_registry_listener listener = {
      [](void* data, wl_registry*, uint32_t name, const char* interface, uint32_t) {
        auto* s = static_cast<SeatClient*>(data);
        if (std::strcmp(interface, s->managerInterface->name) == 0) s->managerName = name;
        if (std::strcmp(interface, wl_seat_interface.name) == 0 && !s->seatName) s->seatName = name;
      },
      [](void*, wl_registry*, uint32_t) {}};
  wl_registry_add_listener(self->registry, &listener, self.get());
  wl_display_roundtrip(self->display);
  if (!self->managerName || !self->seatName) {
    *why = std::string("the compositor offers no ") + manager.name + " or no seat";
    return nullptr;
  }
  self->seat = static_cast<wl_seat*>(wl_registry_bind(self->registry, self->seatName, &wl_seat_interface, 1));
  self->manager = static_cast<wl_proxy*>(wl_registry_bind(self->registry, self->managerName, &manager, 1));
  return self;
}

SeatClient::~SeatClient() {
  if (device) {
    wl_proxy_marshal_flags(device, destroy, nullptr, 1, WL_MARSHAL_FLAG_DESTROY);
    wl_display_roundtrip(display);
  }
  if (manager) wl_proxy_destroy(manager);
  if (seat) wl_seat_destroy(seat);
  if (registry) wl_registry_destroy(registry);
  if (display) wl_display_disconnect(display);
}

std::uint32_t SeatClient::now() const {
  using namespace std::chrono;
  return static_cast<std::uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

}  // namespace gp::swaytest
