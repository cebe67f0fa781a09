#include "tests/wayland/VirtualPointer.h"

#include <wayland-client.h>

#include "tests/wayland/SeatClient.h"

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
  std::unique_ptr<SeatClient> client;
  wl_proxy* pointer = nullptr;

  ~Impl() {
    if (!pointer) return;
    wl_proxy_marshal_flags(pointer, kDestroy, nullptr, 1, WL_MARSHAL_FLAG_DESTROY);
    client->roundtrip();
  }
};

std::unique_ptr<VirtualPointer> VirtualPointer::connect(const std::string& socket, std::string* why) {
  auto impl = std::make_unique<Impl>();
  impl->client = SeatClient::connect(socket, managerInterface, why);
  if (!impl->client) return nullptr;
  impl->pointer =
      wl_proxy_marshal_flags(impl->client->manager(), 0, &pointerInterface, 1, 0, impl->client->seat(), nullptr);
  if (!impl->client->roundtrip()) {
    *why = "the compositor refused the virtual pointer";
    return nullptr;
  }
  return std::unique_ptr<VirtualPointer>(new VirtualPointer(std::move(impl)));
}

VirtualPointer::VirtualPointer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
VirtualPointer::~VirtualPointer() = default;

bool VirtualPointer::moveTo(std::uint32_t x, std::uint32_t y, std::uint32_t width, std::uint32_t height) {
  wl_proxy* p = impl_->pointer;
  wl_proxy_marshal_flags(p, kMotionAbsolute, nullptr, 1, 0, SeatClient::now(), x, y, width, height);
  wl_proxy_marshal_flags(p, kFrame, nullptr, 1, 0);
  return impl_->client->roundtrip();
}

bool VirtualPointer::scroll(double value) {
  wl_proxy* p = impl_->pointer;
  wl_proxy_marshal_flags(p, kAxisSource, nullptr, 1, 0, kFinger);
  wl_proxy_marshal_flags(p, kAxis, nullptr, 1, 0, SeatClient::now(), kVerticalScroll, wl_fixed_from_double(value));
  wl_proxy_marshal_flags(p, kFrame, nullptr, 1, 0);
  return impl_->client->roundtrip();
}

}  // namespace gp::swaytest
