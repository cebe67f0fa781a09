/*
 * Turns cursor kinds into X cursors, made on first use and kept by kind. The theme's names are
 * tried in order, then a glyph of the core font. The connection must outlive the cache, whose
 * destructor frees its resources through it.
 */
#include "platform/x11/xcb/CursorCache.h"

#include <xcb/xcb_cursor.h>

#include <string>

#include "platform/x11/X11CursorNames.h"

namespace gp::x11 {

CursorCache::CursorCache(xcb_connection_t* c, xcb_screen_t* screen) : c_(c) {
  // Without a context (no RENDER, a broken resource database) the core font serves.
  if (xcb_cursor_context_new(c_, screen, &context_) < 0) context_ = nullptr;
}

CursorCache::~CursorCache() {
  for (xcb_cursor_t cursor : cursors_)
    if (cursor != XCB_NONE) xcb_free_cursor(c_, cursor);
  if (font_ != XCB_NONE) xcb_close_font(c_, font_);
  if (context_) xcb_cursor_context_free(context_);
}

xcb_cursor_t CursorCache::get(CursorKind kind) {
  auto index = static_cast<size_t>(kind);
  // Kinds past the array's 16 slots get no cursor.
  if (index >= cursors_.size()) return XCB_NONE;
  if (cursors_[index] != XCB_NONE) return cursors_[index];
  X11CursorNames names = x11CursorNames(kind);
  xcb_cursor_t cursor = XCB_NONE;
  if (context_)
    for (std::string_view name : names.themeNames) {
      // An empty name ends the list early.
      if (name.empty()) break;
      cursor = xcb_cursor_load_cursor(context_, std::string(name).c_str());
      if (cursor != XCB_NONE) break;
    }
  if (cursor == XCB_NONE) cursor = fromCoreFont(names.coreGlyph);
  if (cursor != XCB_NONE) ++loaded_;
  // XCB_NONE also marks an unused slot, so a failure would be tried again.
  cursors_[index] = cursor;
  return cursor;
}

// Opens the font once, at the first fallback. Glyph 10, say, takes glyph 11 as its mask.
xcb_cursor_t CursorCache::fromCoreFont(uint16_t glyph) {
  if (font_ == XCB_NONE) {
    font_ = xcb_generate_id(c_);
    static constexpr char kFont[] = "cursor";
    xcb_open_font(c_, font_, sizeof kFont - 1, kFont);
  }
  xcb_cursor_t cursor = xcb_generate_id(c_);
  // The font's mask glyph follows each shape; black on white, as the core cursors are.
  xcb_create_glyph_cursor(c_, cursor, font_, font_, glyph, static_cast<uint16_t>(glyph + 1), 0, 0, 0, 0xFFFF,
                          0xFFFF, 0xFFFF);
  return cursor;
}

}  // namespace gp::x11
