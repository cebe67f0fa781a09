// Whether anyone can see one of our windows: one that the manager parked
// (minimised, on another desktop: unmapped, or marked _NET_WM_STATE_HIDDEN)
// or that other windows cover wholly asks for no frames, its animations
// included; once it shows again it draws once as it is now and goes on.
// Our windows are 32-bit, so a server with compositing support draws them
// apart from the screen and never reports them obscured: what covers them
// is worked out from the root's children whenever their stacking changes.
#include <xcb/shape.h>
#include <xcb/xcb_ewmh.h>

#include "platform/x11/CoveredArea.h"
#include "platform/x11/xcb/WindowServerState.h"

namespace gp {

void X11WindowServer::noteWindowStates(uint32_t number) {
  Impl::Win* w = impl_->find(number);
  if (!w) return;
  xcb_ewmh_connection_t* ewmh = impl_->x.ewmh();
  xcb_ewmh_get_atoms_reply_t states{};
  bool hidden = false;
  if (xcb_ewmh_get_wm_state_reply(ewmh, xcb_ewmh_get_wm_state(ewmh, w->id), &states, nullptr)) {
    for (uint32_t i = 0; i < states.atoms_len; ++i) hidden = hidden || states.atoms[i] == ewmh->_NET_WM_STATE_HIDDEN;
    xcb_ewmh_get_atoms_reply_wipe(&states);
  }
  impl_->x.scheduleDrain();
  const bool was = w->unseen();
  w->minimised = hidden;
  seenChanged(number, was);
}

void X11WindowServer::noteStackingChanged() {
  if (impl_->coverCheckPending) return;
  impl_->coverCheckPending = true;
  impl_->loop.async(impl_->weak.bind([this] {
    impl_->coverCheckPending = false;
    checkCovered();
  }));
}

void X11WindowServer::checkCovered() {
  xcb_connection_t* c = impl_->x.c();
  x11::Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, xcb_query_tree(c, impl_->x.root()), nullptr));
  if (!tree) {
    impl_->x.scheduleDrain();
    return;
  }
  const xcb_window_t* children = xcb_query_tree_children(tree.get());
  const int count = xcb_query_tree_children_length(tree.get());
  // Each root child that may cover: shown, opaque (not 32-bit: that one may
  // let what is below show through) and not cut to a shape.
  struct Child {
    xcb_get_window_attributes_cookie_t attributes;
    xcb_get_geometry_cookie_t geometry;
    xcb_shape_query_extents_cookie_t shape;
  };
  std::vector<Child> asked;
  asked.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i)
    asked.push_back({xcb_get_window_attributes(c, children[i]), xcb_get_geometry(c, children[i]),
                     xcb_shape_query_extents(c, children[i])});
  std::vector<std::optional<PixelRect>> cover(static_cast<size_t>(count));
  std::vector<PixelRect> frame(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    x11::Reply<xcb_get_window_attributes_reply_t> a(xcb_get_window_attributes_reply(c, asked[i].attributes, nullptr));
    x11::Reply<xcb_get_geometry_reply_t> g(xcb_get_geometry_reply(c, asked[i].geometry, nullptr));
    x11::Reply<xcb_shape_query_extents_reply_t> s(xcb_shape_query_extents_reply(c, asked[i].shape, nullptr));
    if (!g) continue;
    const uint32_t border = g->border_width;
    frame[i] = {g->x, g->y, g->width + 2 * border, g->height + 2 * border};
    if (a && a->map_state == XCB_MAP_STATE_VIEWABLE && a->_class == XCB_WINDOW_CLASS_INPUT_OUTPUT && g->depth != 32 &&
        !(s && s->bounding_shaped))
      cover[i] = frame[i];
  }
  impl_->x.scheduleDrain();
  // Our windows in their place among them (a managed one by its frame).
  for (auto& [number, w] : impl_->wins) {
    if (!w.mapRequested) continue;
    int at = -1;
    for (int i = 0; i < count && at < 0; ++i)
      if (children[i] == w.id || children[i] == w.parent) at = i;
    if (at < 0 && w.parent != impl_->x.root()) {
      const xcb_window_t top = impl_->topLevelOf(w.id);
      for (int i = 0; i < count && at < 0; ++i)
        if (children[i] == top) at = i;
    }
    if (at < 0) continue;
    std::vector<PixelRect> above;
    for (int i = at + 1; i < count; ++i)
      if (cover[i]) above.push_back(*cover[i]);
    const bool was = w.unseen();
    w.covered = coveredWhole(frame[at], above);
    seenChanged(number, was);
  }
}

bool X11WindowServer::isUnseen(uint32_t number) const {
  const Impl::Win* w = impl_->find(number);
  return w && w->unseen();
}

void X11WindowServer::seenChanged(uint32_t number, bool wasUnseen) {
  Impl::Win* w = impl_->find(number);
  if (!w || w->unseen() == wasUnseen) return;
  if (w->unseen())
    impl_->frames.forget(number);
  else
    windowNeedsDisplay(number);  // as it is now, and its animations go on
}

}  // namespace gp
