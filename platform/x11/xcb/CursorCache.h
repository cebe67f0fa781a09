#pragma once
// The pointer shapes of one connection, loaded once each: from the user's
// cursor theme through xcb-cursor where it has the shape, else from the
// core cursor font. Freed with the connection. Main thread.
#include <xcb/xcb.h>

#include <array>
#include <cstdint>

#include "platform/ui/Cursor.h"

struct xcb_cursor_context_t;

namespace gp::x11 {

class CursorCache {
 public:
  CursorCache(xcb_connection_t* c, xcb_screen_t* screen);
  ~CursorCache();
  CursorCache(const CursorCache&) = delete;
  CursorCache& operator=(const CursorCache&) = delete;

  xcb_cursor_t get(CursorKind kind);
  // How many cursors were made (each kind once at most).
  int loaded() const { return loaded_; }

 private:
  xcb_cursor_t fromCoreFont(uint16_t glyph);

  xcb_connection_t* c_;
  xcb_cursor_context_t* context_ = nullptr;
  xcb_font_t font_ = XCB_NONE;
  std::array<xcb_cursor_t, 16> cursors_{};
  int loaded_ = 0;
};

}  // namespace gp::x11
