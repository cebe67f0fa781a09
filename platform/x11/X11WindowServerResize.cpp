// Resizes the user makes, for X11WindowServer: a press on a window's own
// grip handed to the window manager (_NET_WM_MOVERESIZE, as title bars drawn
// by clients do), and whether a size the manager reports is the user's.
#include <xcb/xcb_ewmh.h>

#include <algorithm>
#include <cmath>

#include "platform/x11/xcb/WindowServerState.h"

namespace gp {

namespace {

xcb_ewmh_moveresize_direction_t directionOf(ResizeEdge edge) {
  switch (edge) {
    case ResizeEdge::TopLeft: return XCB_EWMH_WM_MOVERESIZE_SIZE_TOPLEFT;
    case ResizeEdge::Top: return XCB_EWMH_WM_MOVERESIZE_SIZE_TOP;
    case ResizeEdge::TopRight: return XCB_EWMH_WM_MOVERESIZE_SIZE_TOPRIGHT;
    case ResizeEdge::Right: return XCB_EWMH_WM_MOVERESIZE_SIZE_RIGHT;
    case ResizeEdge::BottomRight: return XCB_EWMH_WM_MOVERESIZE_SIZE_BOTTOMRIGHT;
    case ResizeEdge::Bottom: return XCB_EWMH_WM_MOVERESIZE_SIZE_BOTTOM;
    case ResizeEdge::BottomLeft: return XCB_EWMH_WM_MOVERESIZE_SIZE_BOTTOMLEFT;
    case ResizeEdge::Left: return XCB_EWMH_WM_MOVERESIZE_SIZE_LEFT;
  }
  return XCB_EWMH_WM_MOVERESIZE_SIZE_BOTTOMRIGHT;
}

constexpr uint16_t kButtonMasks =
    XCB_KEY_BUT_MASK_BUTTON_1 | XCB_KEY_BUT_MASK_BUTTON_2 | XCB_KEY_BUT_MASK_BUTTON_3;

// Whether the running manager says it does move-resize requests.
bool managerResizes(x11::XcbConnection& x) {
  if (!x.hasWindowManager()) return false;
  xcb_ewmh_get_atoms_reply_t supported;
  if (!xcb_ewmh_get_supported_reply(x.ewmh(), xcb_ewmh_get_supported(x.ewmh(), x.screenNumber()), &supported,
                                    nullptr))
    return false;
  xcb_atom_t* end = supported.atoms + supported.atoms_len;
  const bool found = std::find(supported.atoms, end, x.ewmh()->_NET_WM_MOVERESIZE) != end;
  xcb_ewmh_get_atoms_reply_wipe(&supported);
  return found;
}

}  // namespace

bool X11WindowServer::beginUserResize(uint32_t number, ResizeEdge edge, ScreenPoint pressedAt) {
  Impl::Win* w = impl_->find(number);
  if (!w || !w->viewable || w->hints.overrideRedirect || !w->hints.resizable) return false;
  x11::XcbConnection& x = impl_->x;
  const bool resizes = managerResizes(x);
  // The button must still be down: a press already let go starts nothing
  // (the manager would wait for a release that went before it).
  x11::Reply<xcb_query_pointer_reply_t> pointer(
      xcb_query_pointer_reply(x.c(), xcb_query_pointer(x.c(), x.root()), nullptr));
  x.scheduleDrain();
  if (!resizes || !pointer || !(pointer->mask & XCB_KEY_BUT_MASK_BUTTON_1)) return false;
  // Our press holds the pointer: the manager's grab needs it free.
  xcb_ungrab_pointer(x.c(), x.lastTime());
  // From where the button went down: the pointer may have moved on since,
  // and the manager takes the way from there as the drag's.
  const ScreenPoint at = geometry().screenToPixels(pressedAt);
  xcb_ewmh_request_wm_moveresize(x.ewmh(), x.screenNumber(), w->id, static_cast<uint32_t>(std::lround(at.x)),
                                 static_cast<uint32_t>(std::lround(at.y)), directionOf(edge), XCB_BUTTON_INDEX_1,
                                 XCB_EWMH_CLIENT_SOURCE_TYPE_NORMAL);
  xcb_flush(x.c());
  return true;
}

bool X11WindowServer::isUserResize(uint32_t number) const {
  const Impl::Win* w = impl_->find(number);
  // A size the manager held a request of ours to is its own.
  if (!w || w->lastReportAnswered) return false;
  // The manager resizes for the user while it holds the pointer (an Alt
  // and a drag, our grip's drag, its keyboard resize) or a button is down
  // (a drag of its own border).
  if (pointerTakenElsewhere_) return true;
  x11::XcbConnection& x = impl_->x;
  x11::Reply<xcb_query_pointer_reply_t> pointer(
      xcb_query_pointer_reply(x.c(), xcb_query_pointer(x.c(), x.root()), nullptr));
  x.scheduleDrain();
  return pointer && (pointer->mask & kButtonMasks) != 0;
}

}  // namespace gp
