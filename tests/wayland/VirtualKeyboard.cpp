/*
 * Types keys into a Wayland compositor by speaking the virtual keyboard protocol through
 * hand-written message tables. connect() binds the manager through SeatClient, makes a keyboard
 * for the seat and uploads a keymap, which must come before any key. tap() then looks modifier
 * names up in that same keymap, so the bits it sends mean the same to the compositor. Requests are
 * only queued, so each step ends in a roundtrip, where a refusal shows.
 */
#include "tests/wayland/VirtualKeyboard.h"

#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <cstring>

#include "tests/wayland/SeatClient.h"

namespace gp::swaytest {

namespace {
// The two interfaces of the virtual keyboard protocol, as their messages'
// signatures: the manager makes a keyboard for a seat; the keyboard takes a
// keymap, keys and modifiers.
const wl_interface* kNoTypes[] = {nullptr, nullptr, nullptr, nullptr, nullptr};
// Declared ahead because the manager's request below points to it; without extern, this would be a
// definition.
extern const wl_interface keyboardInterface;
// One entry per argument of "on": the seat object, then the new keyboard.
const wl_interface* kCreateTypes[] = {&wl_seat_interface, &keyboardInterface};
const wl_message kManagerRequests[] = {{"create_virtual_keyboard", "on", kCreateTypes}};
const wl_interface managerInterface = {"zwp_virtual_keyboard_manager_v1", 1, 1, kManagerRequests, 0, nullptr};
// libwayland sends a request's position in this table as its opcode, so the order must match the
// protocol and the enum below.
const wl_message kKeyboardRequests[] = {
    {"keymap", "uhu", kNoTypes}, {"key", "uuu", kNoTypes}, {"modifiers", "uuuu", kNoTypes}, {"destroy", "", kNoTypes}};
const wl_interface keyboardInterface = {"zwp_virtual_keyboard_v1", 1, 4, kKeyboardRequests, 0, nullptr};

enum : uint32_t { kKeymap = 0, kKey = 1, kModifiers = 2, kDestroy = 3 };
constexpr uint32_t kXkbV1 = 1;
}  // namespace

struct VirtualKeyboard::Impl {
  std::unique_ptr<SeatClient> client;
  wl_proxy* keyboard = nullptr;
  xkb_context* context = nullptr;
  xkb_keymap* keymap = nullptr;

  // The destroy request needs the connection, so it is sent here, before the members and with them
  // the client are destroyed.
  ~Impl() {
    if (keyboard) {
      wl_proxy_marshal_flags(keyboard, kDestroy, nullptr, 1, WL_MARSHAL_FLAG_DESTROY);
      client->roundtrip();
    }
    if (keymap) xkb_keymap_unref(keymap);
    if (context) xkb_context_unref(context);
  }
};

std::unique_ptr<VirtualKeyboard> VirtualKeyboard::connect(const std::string& socket, std::string* why) {
  auto impl = std::make_unique<Impl>();
  impl->client = SeatClient::connect(socket, managerInterface, why);
  if (!impl->client) return nullptr;
  // Request 0 makes the keyboard. The final nullptr holds the place of the new id, which
  // libwayland fills in.
  impl->keyboard =
      wl_proxy_marshal_flags(impl->client->manager(), 0, &keyboardInterface, 1, 0, impl->client->seat(), nullptr);

  // The default keymap (evdev rules, US layout), handed over in a memory file.
  impl->context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
  xkb_rule_names names{"evdev", "pc105", "us", "", ""};
  impl->keymap = xkb_keymap_new_from_names(impl->context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
  if (!impl->keymap) {
    *why = "no keymap";
    return nullptr;
  }
  char* text = xkb_keymap_get_as_string(impl->keymap, XKB_KEYMAP_FORMAT_TEXT_V1);
  // The size includes the terminating null byte.
  const size_t size = std::strlen(text) + 1;
  int fd = memfd_create("keymap", MFD_CLOEXEC);
  bool written = fd >= 0 && write(fd, text, size) == static_cast<ssize_t>(size);
  free(text);
  if (!written) {
    *why = "cannot hand the keymap over";
    if (fd >= 0) close(fd);
    return nullptr;
  }
  // libwayland duplicates the descriptor when it queues the request, so this copy is closed on
  // both paths below.
  wl_proxy_marshal_flags(impl->keyboard, kKeymap, nullptr, 1, 0, kXkbV1, fd, static_cast<uint32_t>(size));
  if (!impl->client->roundtrip()) {
    *why = "the compositor refused the virtual keyboard";
    close(fd);
    return nullptr;
  }
  close(fd);
  // The constructor is private, so make_unique cannot call it.
  return std::unique_ptr<VirtualKeyboard>(new VirtualKeyboard(std::move(impl)));
}

VirtualKeyboard::VirtualKeyboard(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
VirtualKeyboard::~VirtualKeyboard() = default;

// Sends the modifiers as held, presses and releases the key, then clears the modifiers so that
// they do not stay down for the next tap.
bool VirtualKeyboard::tap(std::uint32_t key, const std::vector<std::string>& modifiers) {
  uint32_t mask = 0;
  for (const std::string& name : modifiers) {
    xkb_mod_index_t index = xkb_keymap_mod_get_index(impl_->keymap, name.c_str());
    // Each modifier is the bit at its index: Control (2) and Mod4 (6) give 4 + 64 = 68. A name the
    // keymap does not know adds no bit.
    if (index != XKB_MOD_INVALID) mask |= 1u << index;
  }
  wl_proxy* k = impl_->keyboard;
  if (mask) wl_proxy_marshal_flags(k, kModifiers, nullptr, 1, 0, mask, 0u, 0u, 0u);
  wl_proxy_marshal_flags(k, kKey, nullptr, 1, 0, SeatClient::now(), key, 1u);
  wl_proxy_marshal_flags(k, kKey, nullptr, 1, 0, SeatClient::now(), key, 0u);
  if (mask) wl_proxy_marshal_flags(k, kModifiers, nullptr, 1, 0, 0u, 0u, 0u, 0u);
  return impl_->client->roundtrip();
}

}  // namespace gp::swaytest
