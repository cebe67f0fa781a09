#include "tests/wayland/VirtualPointer.h"

#include <wayland-client.h>

#include <chrono>
#include <cstring>

namespace gp::swaytest {

namespace {
// The two interfaces of the virtual pointer protocol, as their messages'
// signatures: the manager makes a pointer for a seat; the pointer moves,
// presses, scrolls and ends frames.
const wl_interface* kNoTypes[] = {nullptr, nullptr, nullptr, nullptr, nullptr};
extern const wl_interface pointerInterface;
const wl_interface* kCreateTypes[] = {&wl_seat_interface, &pointerInterface};
const wl_message kManagerRequests[] = {{"create_virtual_pointer", "?on", kCreateTypes}, {"destroy", "", kNoTypes}};
const wl_interface managerInterface = {"zwlr_virtual_pointer_manager_v1", 1, 2, kManagerRequests, 0, nullptr};
const wl_message kPointerRequests[] = {{"motion", "uff", kNoTypes},      {"motion_absolute", "uuuuu", kNoTypes},
                                       {"button", "uuu", kNoTypes},      {"axis", "uuf", kNoTypes},
                                       {"frame", "", kNoTypes},          {"axis_source", "u", kNoTypes},
                                       {"axis_stop", "uu", kNoTypes},    {"axis_discrete", "uufi", kNoTypes},
                                       {"destroy", "", kNoTypes}};
const wl_interface pointerInterface = {"zwlr_virtual_pointer_v1", 1, 9, kPointerRequests, 0, nullptr};

enum : uint32_t { kMotionAbsolute = 1, kAxis = 3, kFrame = 4, kAxisSource = 5, kDestroy = 8 };
constexpr uint32_t kVerticalScroll = 0, kFinger = 1;
}  // namespace

struct VirtualPointer::Impl {
  wl_display* display = nullptr;
  wl_registry* registry = nullptr;
  wl_seat* seat = nullptr;
  wl_proxy* manager = nullptr;
  wl_proxy* pointer = nullptr;
  uint32_t managerName = 0, seatName = 0;

  ~Impl() {
    if (pointer) {
      wl_proxy_marshal_flags(pointer, kDestroy, nullptr, 1, WL_MARSHAL_FLAG_DESTROY);
      wl_display_roundtrip(display);
    }
    if (manager) wl_proxy_destroy(manager);
    if (seat) wl_seat_destroy(seat);
    if (registry) wl_registry_destroy(registry);
    if (display) wl_display_disconnect(display);
  }
  uint32_t now() const {
    using namespace std::chrono;
    return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
  }
};

std::unique_ptr<VirtualPointer> VirtualPointer::connect(const std::string& socket, std::string* why) {
  auto impl = std::make_unique<Impl>();
  impl->display = wl_display_connect(socket.c_str());
  if (!impl->display) {
    *why = "cannot connect to " + socket;
    return nullptr;
  }
  impl->registry = wl_display_get_registry(impl->display);
  static const wl_registry_listener listener = {
      [](void* data, wl_registry*, uint32_t name, const char* interface, uint32_t) {
        auto* self = static_cast<Impl*>(data);
        if (std::strcmp(interface, managerInterface.name) == 0) self->managerName = name;
        if (std::strcmp(interface, wl_seat_interface.name) == 0 && !self->seatName) self->seatName = name;
      },
      [](void*, wl_registry*, uint32_t) {}};
  wl_registry_add_listener(impl->registry, &listener, impl.get());
  wl_display_roundtrip(impl->display);
  if (!impl->managerName || !impl->seatName) {
    *why = "the compositor offers no virtual pointer or no seat";
    return nullptr;
  }
  impl->seat = static_cast<wl_seat*>(wl_registry_bind(impl->registry, impl->seatName, &wl_seat_interface, 1));
  impl->manager = static_cast<wl_proxy*>(wl_registry_bind(impl->registry, impl->managerName, &managerInterface, 1));
  impl->pointer = wl_proxy_marshal_flags(impl->manager, 0, &pointerInterface, 1, 0, impl->seat, nullptr);
  if (wl_display_roundtrip(impl->display) < 0) {
    *why = "the compositor refused the virtual pointer";
    return nullptr;
  }
  return std::unique_ptr<VirtualPointer>(new VirtualPointer(std::move(impl)));
}

VirtualPointer::VirtualPointer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
VirtualPointer::~VirtualPointer() = default;

bool VirtualPointer::moveTo(std::uint32_t x, std::uint32_t y, std::uint32_t width, std::uint32_t height) {
  wl_proxy* p = impl_->pointer;
  wl_proxy_marshal_flags(p, kMotionAbsolute, nullptr, 1, 0, impl_->now(), x, y, width, height);
  wl_proxy_marshal_flags(p, kFrame, nullptr, 1, 0);
  return wl_display_roundtrip(impl_->display) >= 0;
}

bool VirtualPointer::scroll(double value) {
  wl_proxy* p = impl_->pointer;
  wl_proxy_marshal_flags(p, kAxisSource, nullptr, 1, 0, kFinger);
  wl_proxy_marshal_flags(p, kAxis, nullptr, 1, 0, impl_->now(), kVerticalScroll, wl_fixed_from_double(value));
  wl_proxy_marshal_flags(p, kFrame, nullptr, 1, 0);
  return wl_display_roundtrip(impl_->display) >= 0;
}

}  // namespace gp::swaytest
