// Pointer shapes on a real display: every kind loads (from a theme or the
// core cursor font, whichever the display has) as a cursor of its own, once
// per connection.
#include <gtest/gtest.h>

#include <set>

#include "platform/x11/X11CursorNames.h"
#include "platform/x11/xcb/CursorCache.h"
#include "platform/x11/xcb/XcbConnection.h"
#include "tests/x11/TestServers.h"

namespace gp {
namespace {

constexpr CursorKind kAll[] = {CursorKind::Arrow,           CursorKind::PointingHand,       CursorKind::OpenHand,
                               CursorKind::ClosedHand,      CursorKind::IBeam,              CursorKind::ResizeLeftRight,
                               CursorKind::ResizeUpDown,    CursorKind::ResizeDiagonalDown, CursorKind::ResizeDiagonalUp};

TEST(X11CursorTest, EveryKindHasItsOwnNamesAndCoreGlyph) {
  std::set<uint16_t> glyphs;
  std::set<std::string_view> first;
  for (CursorKind k : kAll) {
    X11CursorNames names = x11CursorNames(k);
    EXPECT_FALSE(names.themeNames[0].empty()) << cursorName(k);
    // Core glyphs are even: the odd one after each is its mask.
    EXPECT_EQ(names.coreGlyph % 2, 0) << cursorName(k);
    EXPECT_LT(names.coreGlyph, 154) << cursorName(k);
    glyphs.insert(names.coreGlyph);
    first.insert(names.themeNames[0]);
  }
  EXPECT_EQ(glyphs.size(), std::size(kAll));
  EXPECT_EQ(first.size(), std::size(kAll));
  EXPECT_EQ(x11CursorNames(CursorKind::PointingHand).themeNames[0], "pointer");
  EXPECT_EQ(x11CursorNames(CursorKind::ResizeDiagonalDown).themeNames[0], "nwse-resize");
}

TEST(X11CursorTest, EachKindLoadsOnceAsADistinctCursor) {
  auto display = x11test::VirtualDisplay::start();
  ASSERT_TRUE(display) << "Xvfb did not start (scripts/setup installs it)";
  auto opened = x11::XcbConnection::open(display->name, false);
  ASSERT_TRUE(opened) << opened.error().message;
  x11::XcbConnection& x = **opened;
  std::set<xcb_cursor_t> ids;
  for (CursorKind k : kAll) {
    xcb_cursor_t id = x.cursor(k);
    EXPECT_NE(id, xcb_cursor_t{XCB_NONE}) << cursorName(k);
    EXPECT_EQ(x.cursor(k), id) << "loaded again: " << cursorName(k);
    ids.insert(id);
  }
  EXPECT_EQ(ids.size(), std::size(kAll));
  // The server took them all: a window can wear one without an error.
  xcb_window_t w = xcb_generate_id(x.c());
  xcb_create_window(x.c(), XCB_COPY_FROM_PARENT, w, x.root(), 0, 0, 10, 10, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                    XCB_COPY_FROM_PARENT, 0, nullptr);
  for (xcb_cursor_t id : ids) {
    xcb_void_cookie_t set = xcb_change_window_attributes_checked(x.c(), w, XCB_CW_CURSOR, &id);
    x11::Reply<xcb_generic_error_t> error(xcb_request_check(x.c(), set));
    EXPECT_FALSE(error) << "cursor " << id << " refused";
  }
}

}  // namespace
}  // namespace gp
