#pragma once
// What kind of X window one of ours is, chosen from its style, level and
// behaviour: the EWMH window type and states, whether the window manager
// manages it at all (override-redirect windows it never touches), whether it
// takes the keyboard focus and the pointer. Our windows draw their own title
// bars, so none asks the manager for decorations.
#include "platform/ui/WindowServer.h"

namespace gp {

enum class X11WindowType { Normal, Dialog, Utility, Dock, PopupMenu, Tooltip, Notification };

struct X11WindowHints {
  X11WindowType type = X11WindowType::Normal;
  bool overrideRedirect = false;
  bool above = false;        // kept above ordinary windows
  bool sticky = false;       // on every desktop
  bool skipTaskbar = false;  // and the pager
  bool acceptsFocus = true;
  bool passesClicks = false;  // an empty input region: clicks reach what lies below
  bool resizable = false;
  bool closable = false;
  bool minimizable = false;
  bool operator==(const X11WindowHints&) const = default;
};

X11WindowHints hintsFor(const ServerWindowState& state);

}  // namespace gp
