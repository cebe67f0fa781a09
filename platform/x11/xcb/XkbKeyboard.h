#pragma once
// The keyboard layout of the X server through xkbcommon: what text a key
// types with the modifiers of a core key event. Reloads the layout when the
// server says it changed. Private to this floor.
#include <xcb/xcb.h>

#include <cstdint>
#include <memory>
#include <string>

struct xkb_context;
struct xkb_keymap;
struct xkb_state;

namespace gp::x11 {

class XkbKeyboard {
 public:
  // None when the server has no XKB.
  static std::unique_ptr<XkbKeyboard> create(xcb_connection_t* c);
  ~XkbKeyboard();
  XkbKeyboard(const XkbKeyboard&) = delete;
  XkbKeyboard& operator=(const XkbKeyboard&) = delete;

  // What the key types with the modifiers applied.
  std::string text(uint32_t keycode, uint16_t state);
  // The symbol the key types without modifiers in the layout in use; 0
  // (no symbol) for a key the layout leaves empty.
  uint32_t baseKeysym(uint32_t keycode) const;
  // Handles the XKB event when it is one (a new layout); false otherwise.
  bool handle(const xcb_generic_event_t& e);

 private:
  XkbKeyboard() = default;
  bool load();

  xcb_connection_t* c_ = nullptr;
  uint8_t firstEvent_ = 0;
  int32_t device_ = -1;
  xkb_context* context_ = nullptr;
  xkb_keymap* keymap_ = nullptr;
  xkb_state* state_ = nullptr;
};

}  // namespace gp::x11
