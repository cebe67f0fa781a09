// Screens from RandR's monitors and the window manager's work area, and the
// pointer, for X11WindowServer.
#include <xcb/randr.h>

#include <cmath>

#include "platform/x11/xcb/WindowServerState.h"

namespace gp {

namespace {
std::string atomName(xcb_connection_t* c, xcb_atom_t atom) {
  x11::Reply<xcb_get_atom_name_reply_t> r(xcb_get_atom_name_reply(c, xcb_get_atom_name(c, atom), nullptr));
  if (!r) return {};
  return std::string(xcb_get_atom_name_name(r.get()), static_cast<size_t>(xcb_get_atom_name_name_length(r.get())));
}
}  // namespace

const X11ScreenLayout& X11WindowServer::Impl::layout(double scale) {
  if (screens) return *screens;
  xcb_connection_t* c = x.c();
  std::vector<X11Monitor> monitors;
  if (x.hasRandr()) {
    x11::Reply<xcb_randr_get_monitors_reply_t> r(
        xcb_randr_get_monitors_reply(c, xcb_randr_get_monitors(c, x.root(), 1), nullptr));
    if (r)
      for (auto it = xcb_randr_get_monitors_monitors_iterator(r.get()); it.rem; xcb_randr_monitor_info_next(&it)) {
        X11Monitor m;
        m.id = it.data->name;
        m.name = atomName(c, it.data->name);
        m.primary = it.data->primary != 0;
        m.frame = {it.data->x, it.data->y, it.data->width, it.data->height};
        monitors.push_back(std::move(m));
      }
  }
  // The work area of the current desktop: the screen less the panels.
  std::optional<PixelRect> workArea;
  xcb_ewmh_get_workarea_reply_t areas{};
  if (xcb_ewmh_get_workarea_reply(x.ewmh(), xcb_ewmh_get_workarea(x.ewmh(), 0), &areas, nullptr)) {
    uint32_t desktop = 0;
    if (!xcb_ewmh_get_current_desktop_reply(x.ewmh(), xcb_ewmh_get_current_desktop(x.ewmh(), 0), &desktop,
                                            nullptr) ||
        desktop >= areas.workarea_len)
      desktop = 0;
    if (areas.workarea_len > 0) {
      const xcb_ewmh_geometry_t& g = areas.workarea[desktop];
      workArea = PixelRect{static_cast<int32_t>(g.x), static_cast<int32_t>(g.y), g.width, g.height};
    }
    xcb_ewmh_get_workarea_reply_wipe(&areas);
  }
  screens = layoutScreens(std::move(monitors), workArea, x.screen()->width_in_pixels, x.screen()->height_in_pixels,
                          scale);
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
