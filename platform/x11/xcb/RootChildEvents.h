#pragma once
// The root's children's structure events (we watch them to know what covers
// our windows): a child mapped, unmapped, moved, restacked, reparented or
// destroyed, reported to the root. The same change reported to the window
// itself (ours) comes as an event of its own.
#include <xcb/xcb.h>

namespace gp::x11 {

inline bool isRootChildChange(const xcb_generic_event_t& e, xcb_window_t root) {
  // Each of these begins with the window told, then the window changed.
  struct Head {
    uint8_t responseType, pad;
    uint16_t sequence;
    xcb_window_t event, window;
  };
  switch (e.response_type & 0x7F) {
    case XCB_CONFIGURE_NOTIFY:
    case XCB_MAP_NOTIFY:
    case XCB_UNMAP_NOTIFY:
    case XCB_REPARENT_NOTIFY:
    case XCB_CIRCULATE_NOTIFY:
    case XCB_DESTROY_NOTIFY:
    case XCB_GRAVITY_NOTIFY: {
      const auto& h = reinterpret_cast<const Head&>(e);
      return h.event == root && h.window != root;
    }
    default: return false;
  }
}

}  // namespace gp::x11
