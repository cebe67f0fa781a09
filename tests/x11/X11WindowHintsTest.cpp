// The kind of X window each of our windows becomes.
#include "platform/x11/X11WindowHints.h"

#include <gtest/gtest.h>

namespace gp {
namespace {

// Role, mouse handling and collection stay at their defaults here; a case that needs one of them
// sets it on the returned state.
ServerWindowState state(WindowStyleMask style, WindowLevel level, bool panel = false, bool canBecomeKey = false) {
  ServerWindowState s;
  s.style = style;
  s.layer = level;
  s.panel = panel;
  s.canBecomeKey = canBecomeKey;
  return s;
}

TEST(X11WindowHints, KindFollowsStyleLevelAndRole) {
  constexpr WindowStyleMask titled = windowstyle::kTitled | windowstyle::kClosable | windowstyle::kResizable;
  constexpr WindowStyleMask nonactivating = windowstyle::kNonactivatingPanel;
  // The style, level and panel flag match the toast's, so the role alone has to turn an
  // override-redirect notification into a managed dock window.
  ServerWindowState statusItem = state(nonactivating, windowlevel::kStatusBar, true);
  statusItem.role = ServerWindowRole::StatusItem;
  // This sits at the same level as the titled panel in the table, yet is expected to bypass the
  // manager, while the titled one stays a managed dialog.
  ServerWindowState ring = state(windowstyle::kBorderless, windowlevel::kFloating, true);
  ring.ignoresMouse = true;
  ServerWindowState tooltip = state(windowstyle::kNonactivatingPanel, windowlevel::kPopUpMenu + 1, true);
  tooltip.ignoresMouse = true;
  // The input is the main window's plus the collection flag, and the expected hints differ from
  // that row in sticky alone.
  ServerWindowState sticky = state(titled, windowlevel::kNormal, false, true);
  sticky.collection = collection::kCanJoinAllSpaces;

  // Across the rows, acceptsFocus equals canBecomeKey and skipTaskbar equals the panel flag, while
  // resizable and closable follow the style bits: the modal window has only the title bit, so both
  // are false. The popover can become key and therefore stays managed, where the menu, also a
  // borderless panel, is override-redirect.
  struct Case {
    const char* what;
    ServerWindowState in;
    X11WindowHints out;
  } cases[] = {
      {"main window", state(titled, windowlevel::kNormal, false, true),
       {X11WindowType::Normal, false, false, false, false, true, false, true, true, false}},
      {"titled panel", state(titled, windowlevel::kFloating, true, true),
       {X11WindowType::Dialog, false, true, false, true, true, false, true, true, false}},
      {"window at the modal level", state(windowstyle::kTitled, windowlevel::kModalPanel, false, true),
       {X11WindowType::Dialog, false, true, false, false, true, false, false, false, false}},
      {"menu", state(windowstyle::kBorderless, windowlevel::kPopUpMenu, true),
       {X11WindowType::PopupMenu, true, false, false, true, false, false, false, false, false}},
      {"tooltip", tooltip, {X11WindowType::Tooltip, true, false, false, true, false, true, false, false, false}},
      {"toast", state(nonactivating, windowlevel::kStatusBar, true),
       {X11WindowType::Notification, true, false, false, true, false, false, false, false, false}},
      {"ring that lets clicks through", ring,
       {X11WindowType::Notification, true, false, false, true, false, true, false, false, false}},
      {"popover", state(windowstyle::kBorderless, windowlevel::kStatusBar, true, true),
       {X11WindowType::Utility, false, true, true, true, true, false, false, false, false}},
      {"status item in a window", statusItem,
       {X11WindowType::Dock, false, true, true, true, false, false, false, false, false}},
      {"window on every desktop", sticky,
       {X11WindowType::Normal, false, false, true, false, true, false, true, true, false}},
  };
  for (const Case& c : cases) {
    // The checks below don't stop at a failure, so the trace is what ties each mismatch to its
    // row.
    SCOPED_TRACE(c.what);
    X11WindowHints h = hintsFor(c.in);
    EXPECT_EQ(h.type, c.out.type);
    EXPECT_EQ(h.overrideRedirect, c.out.overrideRedirect);
    EXPECT_EQ(h.above, c.out.above);
    EXPECT_EQ(h.sticky, c.out.sticky);
    EXPECT_EQ(h.skipTaskbar, c.out.skipTaskbar);
    EXPECT_EQ(h.acceptsFocus, c.out.acceptsFocus);
    EXPECT_EQ(h.passesClicks, c.out.passesClicks);
    EXPECT_EQ(h.resizable, c.out.resizable);
    EXPECT_EQ(h.closable, c.out.closable);
  }
}

}  // namespace
}  // namespace gp
