#include "platform/x11/X11WindowHints.h"

namespace gp {

namespace {
bool has(WindowStyleMask style, WindowStyleMask bit) { return (style & bit) == bit; }
}  // namespace

X11WindowHints hintsFor(const ServerWindowState& s) {
  X11WindowHints h;
  const bool titled = has(s.style, windowstyle::kTitled);
  const bool nonactivating = has(s.style, windowstyle::kNonactivatingPanel);
  h.sticky = (s.collection & collection::kCanJoinAllSpaces) != 0;
  h.acceptsFocus = s.canBecomeKey;
  h.passesClicks = s.ignoresMouse;
  h.resizable = titled && has(s.style, windowstyle::kResizable);
  h.closable = titled && has(s.style, windowstyle::kClosable);
  h.minimizable = titled && has(s.style, windowstyle::kMinimizable);

  if (s.layer > windowlevel::kPopUpMenu && s.ignoresMouse) {
    // Tooltips: above menus, never touched.
    h.type = X11WindowType::Tooltip;
    h.overrideRedirect = true;
  } else if (s.layer >= windowlevel::kPopUpMenu) {
    // Menus: placed and stacked by us alone.
    h.type = X11WindowType::PopupMenu;
    h.overrideRedirect = true;
  } else if (s.role == ServerWindowRole::StatusItem) {
    // The status item in a window of its own: a small panel the manager
    // keeps above the others, on every desktop.
    h.type = X11WindowType::Dock;
    h.above = true;
    h.sticky = true;
  } else if (!titled && (nonactivating || s.ignoresMouse)) {
    // Anchors, toasts and rings: they never take the focus or move.
    h.type = X11WindowType::Notification;
    h.overrideRedirect = true;
  } else if (!titled) {
    // A borderless window that takes keys (the popover): on every desktop,
    // as the tray it opens from is.
    h.type = X11WindowType::Utility;
    h.above = s.layer > windowlevel::kNormal;
    h.sticky = true;
  } else {
    h.type = s.panel || s.layer >= windowlevel::kModalPanel ? X11WindowType::Dialog : X11WindowType::Normal;
    h.above = s.layer > windowlevel::kNormal;
  }
  // Only real windows belong in a taskbar or pager. Override-redirect
  // windows carry the states too: a taskbar that lists every mapped window
  // reads them.
  h.skipTaskbar = s.panel || !titled || h.overrideRedirect;
  if (h.overrideRedirect) {
    // Meaningful to a manager only.
    h.above = false;
    h.sticky = false;
  }
  return h;
}

}  // namespace gp
