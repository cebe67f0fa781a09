// How one of our windows presents itself to the window manager: its name,
// EWMH type and states, size hints, decorations, opacity and input region.
#include <xcb/shape.h>
#include <xcb/xcb_icccm.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/x11/xcb/WindowServerState.h"

namespace gp {

namespace {
// The fields of the _MOTIF_WM_HINTS property.
struct MotifHints {
  uint32_t flags, functions, decorations;
  int32_t inputMode;
  uint32_t status;
};
constexpr uint32_t kMotifFunctions = 1u << 0, kMotifDecorations = 1u << 1;
constexpr uint32_t kFuncResize = 1u << 1, kFuncMove = 1u << 2, kFuncMinimize = 1u << 3, kFuncClose = 1u << 5;

xcb_atom_t typeAtom(xcb_ewmh_connection_t* e, X11WindowType type) {
  switch (type) {
    case X11WindowType::Normal: return e->_NET_WM_WINDOW_TYPE_NORMAL;
    case X11WindowType::Dialog: return e->_NET_WM_WINDOW_TYPE_DIALOG;
    case X11WindowType::Utility: return e->_NET_WM_WINDOW_TYPE_UTILITY;
    case X11WindowType::Dock: return e->_NET_WM_WINDOW_TYPE_DOCK;
    case X11WindowType::PopupMenu: return e->_NET_WM_WINDOW_TYPE_POPUP_MENU;
    case X11WindowType::Tooltip: return e->_NET_WM_WINDOW_TYPE_TOOLTIP;
    case X11WindowType::Notification: return e->_NET_WM_WINDOW_TYPE_NOTIFICATION;
  }
  return e->_NET_WM_WINDOW_TYPE_NORMAL;
}
}  // namespace

void X11WindowServer::Impl::setTitle(Win& w, const std::string& given) {
  // Pagers, switchers and `xprop` name every window by this; one without a
  // title of its own is the application's.
  const std::string title = given.empty() ? std::string("Glimmerpod") : given;
  xcb_ewmh_set_wm_name(x.ewmh(), w.id, static_cast<uint32_t>(title.size()), title.data());
  xcb_icccm_set_wm_name(x.c(), w.id, x.atoms().utf8String, 8, static_cast<uint32_t>(title.size()), title.data());
}

void X11WindowServer::Impl::applyHints(Win& w, const X11WindowHints& h) {
  xcb_connection_t* c = x.c();
  xcb_ewmh_connection_t* e = x.ewmh();
  if (!w.hintsApplied || h.overrideRedirect != w.hints.overrideRedirect) {
    uint32_t on = h.overrideRedirect ? 1 : 0;
    xcb_change_window_attributes(c, w.id, XCB_CW_OVERRIDE_REDIRECT, &on);
  }
  xcb_atom_t type = typeAtom(e, h.type);
  xcb_ewmh_set_wm_window_type(e, w.id, 1, &type);

  // Keyboard focus only for windows that can become key; the others take
  // clicks without stealing it.
  xcb_icccm_wm_hints_t wmHints{};
  xcb_icccm_wm_hints_set_input(&wmHints, h.acceptsFocus ? 1 : 0);
  xcb_icccm_wm_hints_set_normal(&wmHints);
  xcb_icccm_set_wm_hints(c, w.id, &wmHints);

  // We draw our own title bars: no decorations, only what the style allows.
  MotifHints motif{kMotifFunctions | kMotifDecorations, kFuncMove, 0, 0, 0};
  if (h.resizable) motif.functions |= kFuncResize;
  if (h.minimizable) motif.functions |= kFuncMinimize;
  if (h.closable) motif.functions |= kFuncClose;
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, w.id, x.atoms().motifWmHints, x.atoms().motifWmHints, 32, 5,
                      &motif);

  if (x.hasShape()) {
    // An empty input region lets clicks through to whatever lies below.
    if (h.passesClicks)
      xcb_shape_rectangles(c, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, XCB_CLIP_ORDERING_UNSORTED, w.id, 0, 0, 0,
                           nullptr);
    else if (w.hintsApplied && w.hints.passesClicks)
      xcb_shape_mask(c, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, w.id, 0, 0, XCB_NONE);
  }
  setStates(w, h);
  w.hints = h;
  w.hintsApplied = true;
  if (w.mapRequested) writeSizeHints(w);
}

void X11WindowServer::Impl::setStates(Win& w, const X11WindowHints& h) {
  xcb_ewmh_connection_t* e = x.ewmh();
  struct State {
    xcb_atom_t atom;
    bool on, was;
  };
  const bool old = w.hintsApplied;
  State states[] = {
      {e->_NET_WM_STATE_ABOVE, h.above, old && w.hints.above},
      {e->_NET_WM_STATE_STICKY, h.sticky, old && w.hints.sticky},
      {e->_NET_WM_STATE_SKIP_TASKBAR, h.skipTaskbar, old && w.hints.skipTaskbar},
      {e->_NET_WM_STATE_SKIP_PAGER, h.skipTaskbar, old && w.hints.skipTaskbar},
  };
  // Unmapped (or waiting for the manager to let go of it), the window's
  // states are written as it maps.
  if (!w.mapRequested || w.mapHeld) return;
  // Once mapped, the manager owns it: changes are requests.
  for (const State& s : states)
    if (s.on != s.was)
      xcb_ewmh_request_change_wm_state(e, 0, w.id, s.on ? XCB_EWMH_WM_STATE_ADD : XCB_EWMH_WM_STATE_REMOVE, s.atom,
                                       XCB_NONE, XCB_EWMH_CLIENT_SOURCE_TYPE_NORMAL);
}

void X11WindowServer::Impl::writeMapStates(Win& w) {
  // Before mapping the property is ours to write; the manager reads it as it
  // maps the window, and drops it when the window is unmapped (EWMH), so a
  // window shown again carries it anew.
  xcb_ewmh_connection_t* e = x.ewmh();
  const X11WindowHints& h = w.hints;
  std::vector<xcb_atom_t> on;
  if (h.above) on.push_back(e->_NET_WM_STATE_ABOVE);
  if (h.sticky) on.push_back(e->_NET_WM_STATE_STICKY);
  if (h.skipTaskbar) {
    on.push_back(e->_NET_WM_STATE_SKIP_TASKBAR);
    on.push_back(e->_NET_WM_STATE_SKIP_PAGER);
  }
  xcb_ewmh_set_wm_state(e, w.id, static_cast<uint32_t>(on.size()), on.data());
  // On every desktop, or on the one the manager shows now.
  if (h.sticky)
    xcb_ewmh_set_wm_desktop(e, w.id, 0xFFFFFFFF);
  else
    xcb_delete_property(x.c(), w.id, e->_NET_WM_DESKTOP);
}

void X11WindowServer::Impl::writeSizeHints(Win& w) {
  // Where we put it and how large: managers honour a position the user (here
  // the application) asked for.
  xcb_size_hints_t hints{};
  xcb_icccm_size_hints_set_position(&hints, 1, w.px.x, w.px.y);
  xcb_icccm_size_hints_set_size(&hints, 1, static_cast<int32_t>(w.px.width), static_cast<int32_t>(w.px.height));
  double scale = screens ? screens->geometry.scale : 1;
  if (w.hints.resizable) {
    // The minimum bounds what the user does; a smaller size the application
    // sets holds, so the hint never exceeds the size it asked for.
    int32_t minW = std::min(static_cast<int32_t>(std::ceil(w.state.minSize.width * scale)),
                            static_cast<int32_t>(w.px.width));
    int32_t minH = std::min(static_cast<int32_t>(std::ceil(w.state.minSize.height * scale)),
                            static_cast<int32_t>(w.px.height));
    xcb_icccm_size_hints_set_min_size(&hints, std::max(1, minW), std::max(1, minH));
  } else {
    xcb_icccm_size_hints_set_min_size(&hints, static_cast<int32_t>(w.px.width), static_cast<int32_t>(w.px.height));
    xcb_icccm_size_hints_set_max_size(&hints, static_cast<int32_t>(w.px.width), static_cast<int32_t>(w.px.height));
  }
  xcb_icccm_set_wm_normal_hints(x.c(), w.id, &hints);
}

void X11WindowServer::Impl::writeFocusOnMap(Win& w, bool focus) {
  // A user time of 0 asks the manager not to focus the window as it maps it.
  if (focus)
    xcb_delete_property(x.c(), w.id, x.ewmh()->_NET_WM_USER_TIME);
  else
    xcb_ewmh_set_wm_user_time(x.ewmh(), w.id, 0);
}

void X11WindowServer::Impl::applyOpacity(Win& w) {
  // A compositing manager fades the window; without one alpha 0 unmaps it.
  if (w.state.alpha >= 1) {
    xcb_delete_property(x.c(), w.id, x.atoms().netWmWindowOpacity);
    return;
  }
  uint32_t opacity = static_cast<uint32_t>(std::lround(std::clamp(w.state.alpha, 0.0, 1.0) * 0xFFFFFFFFu));
  xcb_change_property(x.c(), XCB_PROP_MODE_REPLACE, w.id, x.atoms().netWmWindowOpacity, XCB_ATOM_CARDINAL, 32, 1,
                      &opacity);
}

}  // namespace gp
