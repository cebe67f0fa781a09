#include "platform/x11/xcb/XkbKeyboard.h"

// The XKB header names a field `explicit`, a C++ keyword.
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit
#include <xkbcommon/xkbcommon-x11.h>
#include <xkbcommon/xkbcommon.h>

namespace gp::x11 {

namespace {
std::string utf8(xkb_state* state, uint32_t keycode) {
  char buf[64];
  int n = xkb_state_key_get_utf8(state, keycode, buf, sizeof buf);
  if (n <= 0) return {};
  return std::string(buf, static_cast<size_t>(std::min<int>(n, sizeof buf - 1)));
}
}  // namespace

std::unique_ptr<XkbKeyboard> XkbKeyboard::create(xcb_connection_t* c) {
  std::unique_ptr<XkbKeyboard> k(new XkbKeyboard());
  k->c_ = c;
  if (!xkb_x11_setup_xkb_extension(c, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
                                   XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, &k->firstEvent_,
                                   nullptr))
    return nullptr;
  k->device_ = xkb_x11_get_core_keyboard_device_id(c);
  k->context_ = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
  if (k->device_ < 0 || !k->context_ || !k->load()) return nullptr;
  // Told when the layout changes; a key held down repeats as presses only.
  uint16_t events = XCB_XKB_EVENT_TYPE_NEW_KEYBOARD_NOTIFY | XCB_XKB_EVENT_TYPE_MAP_NOTIFY;
  uint16_t parts = XCB_XKB_MAP_PART_KEY_TYPES | XCB_XKB_MAP_PART_KEY_SYMS | XCB_XKB_MAP_PART_MODIFIER_MAP;
  xcb_xkb_select_events(c, static_cast<xcb_xkb_device_spec_t>(k->device_), events, 0, events, parts, parts,
                        nullptr);
  xcb_xkb_per_client_flags(c, static_cast<xcb_xkb_device_spec_t>(k->device_),
                           XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT,
                           XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT, 0, 0, 0);
  return k;
}

XkbKeyboard::~XkbKeyboard() {
  if (state_) xkb_state_unref(state_);
  if (keymap_) xkb_keymap_unref(keymap_);
  if (context_) xkb_context_unref(context_);
}

bool XkbKeyboard::load() {
  xkb_keymap* keymap = xkb_x11_keymap_new_from_device(context_, c_, device_, XKB_KEYMAP_COMPILE_NO_FLAGS);
  if (!keymap) return false;
  xkb_state* state = xkb_x11_state_new_from_device(keymap, c_, device_);
  if (!state) {
    xkb_keymap_unref(keymap);
    return false;
  }
  if (state_) xkb_state_unref(state_);
  if (keymap_) xkb_keymap_unref(keymap_);
  keymap_ = keymap;
  state_ = state;
  return true;
}

std::string XkbKeyboard::text(uint32_t keycode, uint16_t state) {
  // A core event's state holds the eight real modifiers (which an X keymap
  // numbers as xkbcommon does) and the group in bits 13 and 14.
  xkb_layout_index_t group = (state >> 13) & 3;
  xkb_state_update_mask(state_, state & 0xFF, 0, 0, 0, 0, group);
  return utf8(state_, keycode);
}

uint32_t XkbKeyboard::baseKeysym(uint32_t keycode) const {
  const xkb_layout_index_t layout = xkb_state_key_get_layout(state_, keycode);
  if (layout == XKB_LAYOUT_INVALID) return XKB_KEY_NoSymbol;
  const xkb_keysym_t* syms = nullptr;
  const int n = xkb_keymap_key_get_syms_by_level(keymap_, keycode, layout, 0, &syms);
  return n > 0 ? syms[0] : XKB_KEY_NoSymbol;
}

bool XkbKeyboard::handle(const xcb_generic_event_t& e) {
  if ((e.response_type & 0x7F) != firstEvent_) return false;
  // Every XKB event shares one code; its kind is the second byte.
  uint8_t kind = e.pad0;
  if (kind == XCB_XKB_NEW_KEYBOARD_NOTIFY || kind == XCB_XKB_MAP_NOTIFY) load();
  return true;
}

}  // namespace gp::x11
