// Screens from RandR's monitors and the window manager's work area, and the
// pointer, for X11WindowServer.
#include <cmath>

#include "platform/x11/xcb/ScreenLayoutReader.h"
#include "platform/x11/xcb/WindowServerState.h"

namespace gp {

const X11ScreenLayout& X11WindowServer::Impl::layout(double scale) {
  if (screens) return *screens;
  screens = x11::readScreenLayout(x, scale);
  x.scheduleDrain();
  return *screens;
}

const X11Geometry& X11WindowServer::geometry() const { return impl_->layout(scale_).geometry; }

std::vector<ScreenInfo> X11WindowServer::screens() const { return impl_->layout(scale_).screens; }

void X11WindowServer::invalidateScreens() { impl_->screens.reset(); }

ScreenPoint X11WindowServer::pointerLocation() const {
  xcb_connection_t* c = impl_->x.c();
  x11::Reply<xcb_query_pointer_reply_t> r(
      xcb_query_pointer_reply(c, xcb_query_pointer(c, impl_->x.root()), nullptr));
  impl_->x.scheduleDrain();
  if (!r) return {};
  return geometry().pixelsToScreen(r->root_x, r->root_y);
}

void X11WindowServer::movePointer(ScreenPoint p) {
  // Input from the display is already where the server says.
  if (deliveringInput_) return;
  ScreenPoint px = geometry().screenToPixels(p);
  xcb_warp_pointer(impl_->x.c(), XCB_NONE, impl_->x.root(), 0, 0, 0, 0, static_cast<int16_t>(std::lround(px.x)),
                   static_cast<int16_t>(std::lround(px.y)));
  impl_->x.flush();
}

}  // namespace gp
