#include "tests/wayland/VirtualKeyboard.h"

#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <chrono>
#include <cstring>

namespace gp::swaytest {

namespace {
// The two interfaces of the virtual keyboard protocol, as their messages'
// signatures: the manager makes a keyboard for a seat; the keyboard takes a
// keymap, keys and modifiers.
const wl_interface* kNoTypes[] = {nullptr, nullptr, nullptr, nullptr, nullptr};
extern const wl_interface keyboardInterface;
const wl_interface* kCreateTypes[] = {&wl_seat_interface, &keyboardInterface};
const wl_message kManagerRequests[] = {{"create_virtual_keyboard", "on", kCreateTypes}};
const wl_interface managerInterface = {"zwp_virtual_keyboard_manager_v1", 1, 1, kManagerRequests, 0, nullptr};
const wl_message kKeyboardRequests[] = {
    {"keymap", "uhu", kNoTypes}, {"key", "uuu", kNoTypes}, {"modifiers", "uuuu", kNoTypes}, {"destroy", "", kNoTypes}};
const wl_interface keyboardInterface = {"zwp_virtual_keyboard_v1", 1, 4, kKeyboardRequests, 0, nullptr};

enum : uint32_t { kKeymap = 0, kKey = 1, kModifiers = 2, kDestroy = 3 };
constexpr uint32_t kXkbV1 = 1;
}  // namespace

struct VirtualKeyboard::Impl {
  wl_display* display = nullptr;
  wl_registry* registry = nullptr;
  wl_seat* seat = nullptr;
  wl_proxy* manager = nullptr;
  wl_proxy* keyboard = nullptr;
  xkb_context* context = nullptr;
  xkb_keymap* keymap = nullptr;
  uint32_t managerName = 0, seatName = 0;

  ~Impl() {
    if (keyboard) {
      wl_proxy_marshal_flags(keyboard, kDestroy, nullptr, 1, WL_MARSHAL_FLAG_DESTROY);
      wl_display_roundtrip(display);
    }
    if (manager) wl_proxy_destroy(manager);
    if (seat) wl_seat_destroy(seat);
    if (registry) wl_registry_destroy(registry);
    if (display) wl_display_disconnect(display);
    if (keymap) xkb_keymap_unref(keymap);
    if (context) xkb_context_unref(context);
  }
  uint32_t now() const {
    using namespace std::chrono;
    return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
  }
};

std::unique_ptr<VirtualKeyboard> VirtualKeyboard::connect(const std::string& socket, std::string* why,
                                                          const std::string& layout) {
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
    *why = "the compositor offers no virtual keyboard or no seat";
    return nullptr;
  }
  impl->seat = static_cast<wl_seat*>(wl_registry_bind(impl->registry, impl->seatName, &wl_seat_interface, 1));
  impl->manager = static_cast<wl_proxy*>(wl_registry_bind(impl->registry, impl->managerName, &managerInterface, 1));
  impl->keyboard = wl_proxy_marshal_flags(impl->manager, 0, &keyboardInterface, 1, 0, impl->seat, nullptr);

  // The layout's keymap (evdev rules), handed over in a memory file.
  impl->context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
  xkb_rule_names names{"evdev", "pc105", layout.c_str(), "", ""};
  impl->keymap = xkb_keymap_new_from_names(impl->context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
  if (!impl->keymap) {
    *why = "no keymap";
    return nullptr;
  }
  char* text = xkb_keymap_get_as_string(impl->keymap, XKB_KEYMAP_FORMAT_TEXT_V1);
  const size_t size = std::strlen(text) + 1;
  int fd = memfd_create("keymap", MFD_CLOEXEC);
  bool written = fd >= 0 && write(fd, text, size) == static_cast<ssize_t>(size);
  free(text);
  if (!written) {
    *why = "cannot hand the keymap over";
    if (fd >= 0) close(fd);
    return nullptr;
  }
  wl_proxy_marshal_flags(impl->keyboard, kKeymap, nullptr, 1, 0, kXkbV1, fd, static_cast<uint32_t>(size));
  if (wl_display_roundtrip(impl->display) < 0) {
    *why = "the compositor refused the virtual keyboard";
    close(fd);
    return nullptr;
  }
  close(fd);
  return std::unique_ptr<VirtualKeyboard>(new VirtualKeyboard(std::move(impl)));
}

VirtualKeyboard::VirtualKeyboard(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
VirtualKeyboard::~VirtualKeyboard() = default;

bool VirtualKeyboard::tap(std::uint32_t key, const std::vector<std::string>& modifiers) {
  uint32_t mask = 0;
  for (const std::string& name : modifiers) {
    xkb_mod_index_t index = xkb_keymap_mod_get_index(impl_->keymap, name.c_str());
    if (index != XKB_MOD_INVALID) mask |= 1u << index;
  }
  wl_proxy* k = impl_->keyboard;
  if (mask) wl_proxy_marshal_flags(k, kModifiers, nullptr, 1, 0, mask, 0u, 0u, 0u);
  wl_proxy_marshal_flags(k, kKey, nullptr, 1, 0, impl_->now(), key, 1u);
  wl_proxy_marshal_flags(k, kKey, nullptr, 1, 0, impl_->now(), key, 0u);
  if (mask) wl_proxy_marshal_flags(k, kModifiers, nullptr, 1, 0, 0u, 0u, 0u, 0u);
  return wl_display_roundtrip(impl_->display) >= 0;
}

}  // namespace gp::swaytest
