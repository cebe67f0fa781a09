/*
 * Moves, clicks and scrolls a pointer of its own in a Wayland compositor, through hand-written
 * tables of the virtual pointer protocol. connect() binds the manager through SeatClient, makes
 * the pointer and leaves it with the client. The other methods queue events, close them with a
 * frame, which groups them into one input step, and wait for a roundtrip. Their result says
 * whether the connection still works, not whether a window reacted.
 */
#include "tests/wayland/VirtualPointer.h"

#include <linux/input-event-codes.h>
#include <unistd.h>
#include <wayland-client.h>

#include "tests/wayland/SeatClient.h"

namespace gp::swaytest {

namespace {
namespace vp {
// The two interfaces of the virtual pointer protocol, as their messages'
// signatures: the manager makes a pointer for a seat; the pointer moves,
// presses buttons and closes frames.
const wl_interface* kNoTypes[] = {nullptr, nullptr, nullptr, nullptr, nullptr};
extern const wl_interface pointerInterface;
// The "?" in "?on" only lets the seat be null and is no argument itself, so there are two entries:
// the seat and the new pointer.
const wl_interface* kCreateTypes[] = {&wl_seat_interface, &pointerInterface};
const wl_message kManagerRequests[] = {{"create_virtual_pointer", "?on", kCreateTypes}, {"destroy", "", kNoTypes}};
const wl_interface managerInterface = {"zwlr_virtual_pointer_manager_v1", 1, 2, kManagerRequests, 0, nullptr};
// A request's place here is its opcode, so requests this code does not send, such as "motion",
// must stay for the later ones to keep their numbers.
const wl_message kPointerRequests[] = {{"motion", "uff", kNoTypes},     {"motion_absolute", "uuuuu", kNoTypes},
                                       {"button", "uuu", kNoTypes},     {"axis", "uuf", kNoTypes},
                                       {"frame", "", kNoTypes},         {"axis_source", "u", kNoTypes},
                                       {"axis_stop", "uu", kNoTypes},   {"axis_discrete", "uufi", kNoTypes},
                                       {"destroy", "", kNoTypes}};
const wl_interface pointerInterface = {"zwlr_virtual_pointer_v1", 1, 9, kPointerRequests, 0, nullptr};

// Places in the table above, counted from 0: "destroy" is the ninth entry, so 8.
enum : uint32_t { kMotionAbsolute = 1, kButton = 2, kAxis = 3, kFrame = 4, kAxisSource = 5, kDestroy = 8 };
constexpr uint32_t kVerticalScroll = 0, kFinger = 1;
}  // namespace vp
}  // namespace

struct VirtualPointer::Impl {
  std::unique_ptr<SeatClient> client;
  wl_proxy* pointer = nullptr;  // the client's device
};

std::unique_ptr<VirtualPointer> VirtualPointer::connect(const std::string& socket, std::string* why) {
  auto impl = std::make_unique<Impl>();
  impl->client = SeatClient::connect(socket, vp::managerInterface, why);
  if (!impl->client) return nullptr;
  impl->pointer =
      wl_proxy_marshal_flags(impl->client->manager, 0, &vp::pointerInterface, 1, 0, impl->client->seat, nullptr);
  // The client gets the opcode of "destroy" along with the pointer; Impl itself sends no such
  // request.
  impl->client->setDevice(impl->pointer, vp::kDestroy);
  if (wl_display_roundtrip(impl->client->display) < 0) {
    *why = "the compositor refused the virtual pointer";
    return nullptr;
  }
  return std::unique_ptr<VirtualPointer>(new VirtualPointer(std::move(impl)));
}

// Defined here because the destructor of the unique_ptr needs the complete Impl, which the header
// only declares.
VirtualPointer::VirtualPointer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
VirtualPointer::~VirtualPointer() = default;

// The position is sent as a fraction of the given size: x 800 of width 1600 is the middle,
// whatever the output's real width. The size must therefore describe the whole layout that x and y
// are measured in.
bool VirtualPointer::moveTo(std::uint32_t x, std::uint32_t y, std::uint32_t width, std::uint32_t height) {
  wl_proxy* p = impl_->pointer;
  wl_proxy_marshal_flags(p, vp::kMotionAbsolute, nullptr, 1, 0, impl_->client->now(), x, y, width, height);
  wl_proxy_marshal_flags(p, vp::kFrame, nullptr, 1, 0);
  return wl_display_roundtrip(impl_->client->display) >= 0;
}

bool VirtualPointer::scroll(double value) {
  wl_proxy* p = impl_->pointer;
  // The source belongs to the same frame as the axis event, so the compositor takes the movement
  // as a finger's and not as a wheel's.
  wl_proxy_marshal_flags(p, vp::kAxisSource, nullptr, 1, 0, vp::kFinger);
  // The value travels as 24.8 fixed point, so -5 is sent as -5 × 256 = -1280 and fractions down to
  // 1/256 survive.
  wl_proxy_marshal_flags(p, vp::kAxis, nullptr, 1, 0, impl_->client->now(), vp::kVerticalScroll,
                         wl_fixed_from_double(value));
  wl_proxy_marshal_flags(p, vp::kFrame, nullptr, 1, 0);
  return wl_display_roundtrip(impl_->client->display) >= 0;
}

// Press and release go out in frames of their own with a pause between them, so the client sees a
// button held for a moment. The call blocks for at least 150 ms.
bool VirtualPointer::click(std::uint32_t x, std::uint32_t y, std::uint32_t width, std::uint32_t height) {
  wl_proxy* p = impl_->pointer;
  if (!moveTo(x, y, width, height)) return false;
  // The client under the pointer hears of it before the press.
  ::usleep(100000);
  wl_proxy_marshal_flags(p, vp::kButton, nullptr, 1, 0, impl_->client->now(), static_cast<uint32_t>(BTN_LEFT), 1u);
  wl_proxy_marshal_flags(p, vp::kFrame, nullptr, 1, 0);
  // An error here is not lost: libwayland keeps a display's error, so the last roundtrip fails
  // too.
  wl_display_roundtrip(impl_->client->display);
  ::usleep(50000);
  wl_proxy_marshal_flags(p, vp::kButton, nullptr, 1, 0, impl_->client->now(), static_cast<uint32_t>(BTN_LEFT), 0u);
  wl_proxy_marshal_flags(p, vp::kFrame, nullptr, 1, 0);
  return wl_display_roundtrip(impl_->client->display) >= 0;
}

}  // namespace gp::swaytest
