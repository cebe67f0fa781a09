/*
 * Gathers what layoutScreens() needs through blocking requests on the given connection: the active
 * RandR monitors with their names, the work area and the root screen's size. Each source may fail
 * without stopping the read: the monitor list then stays empty, or the work area unset.
 */
#include "platform/x11/xcb/ScreenLayoutReader.h"

#include <xcb/randr.h>

namespace gp::x11 {

namespace {
std::string atomName(xcb_connection_t* c, xcb_atom_t atom) {
  Reply<xcb_get_atom_name_reply_t> r(xcb_get_atom_name_reply(c, xcb_get_atom_name(c, atom), nullptr));
  if (!r) return {};
  // The name in the reply has no terminating zero, so its length must come from the reply too.
  return std::string(xcb_get_atom_name_name(r.get()), static_cast<size_t>(xcb_get_atom_name_name_length(r.get())));
}
}  // namespace

X11ScreenLayout readScreenLayout(XcbConnection& x, double scale) {
  xcb_connection_t* c = x.c();
  std::vector<X11Monitor> monitors;
  if (x.hasRandr()) {
    // The 1 asks for active monitors only.
    Reply<xcb_randr_get_monitors_reply_t> r(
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
    // An unknown current desktop, or one beyond the list, falls back to the first area: desktop 3
    // with two areas reads areas[0].
    if (!xcb_ewmh_get_current_desktop_reply(x.ewmh(), xcb_ewmh_get_current_desktop(x.ewmh(), 0), &desktop,
                                            nullptr) ||
        desktop >= areas.workarea_len)
      desktop = 0;
    if (areas.workarea_len > 0) {
      const xcb_ewmh_geometry_t& g = areas.workarea[desktop];
      workArea = PixelRect{static_cast<int32_t>(g.x), static_cast<int32_t>(g.y), g.width, g.height};
    }
    // g points into the reply's memory, so the rectangle is copied out before this frees it.
    xcb_ewmh_get_workarea_reply_wipe(&areas);
  }
  return layoutScreens(std::move(monitors), workArea, x.screen()->width_in_pixels, x.screen()->height_in_pixels,
                       scale);
}

}  // namespace gp::x11
