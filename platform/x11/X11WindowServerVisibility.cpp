// Whether anyone can see one of our windows: one that the manager parked
// (minimised, on another desktop: unmapped, or marked _NET_WM_STATE_HIDDEN)
// or that other windows cover wholly asks for no frames, its animations
// included; once it shows again it draws once as it is now and goes on.
// Our windows are 32-bit, so a server with compositing support draws them
// apart from the screen and never reports them obscured: what covers them
// is worked out from the root's children whenever their stacking changes.
#include <xcb/shape.h>
#include <xcb/xcb_ewmh.h>

#include <algorithm>
#include <iterator>
#include <vector>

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
  ++impl_->coverChecks;
  x11::Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, xcb_query_tree(c, impl_->x.root()), nullptr));
  if (!tree) {
    impl_->rootChildren.clear();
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
  std::vector<Impl::RootChild>& seen = impl_->rootChildren;
  seen.assign(static_cast<size_t>(count), {});
  for (int i = 0; i < count; ++i) {
    x11::Reply<xcb_get_window_attributes_reply_t> a(xcb_get_window_attributes_reply(c, asked[i].attributes, nullptr));
    x11::Reply<xcb_get_geometry_reply_t> g(xcb_get_geometry_reply(c, asked[i].geometry, nullptr));
    x11::Reply<xcb_shape_query_extents_reply_t> s(xcb_shape_query_extents_reply(c, asked[i].shape, nullptr));
    seen[i].id = children[i];
    if (!g) continue;
    const uint32_t border = g->border_width;
    seen[i].frame = {g->x, g->y, g->width + 2 * border, g->height + 2 * border};
    seen[i].covers = a && a->map_state == XCB_MAP_STATE_VIEWABLE && a->_class == XCB_WINDOW_CLASS_INPUT_OUTPUT &&
                     g->depth != 32 && !(s && s->bounding_shaped);
  }
  impl_->x.scheduleDrain();
  weighCovers();
}

bool X11WindowServer::noteOwnMove(uint32_t window, uint32_t aboveSibling, const PixelRect& frame) {
  // A look still to come takes the move in anyway.
  if (impl_->coverCheckPending) return false;
  std::vector<Impl::RootChild>& seen = impl_->rootChildren;
  const auto it = std::find_if(seen.begin(), seen.end(), [&](const Impl::RootChild& k) { return k.id == window; });
  if (it == seen.end() || it->covers) return false;
  const auto ours =
      std::find_if(impl_->wins.begin(), impl_->wins.end(), [&](const auto& w) { return w.second.id == window; });
  if (ours == impl_->wins.end()) return false;
  // The sibling it lies right on top of, as a restack would change.
  if (aboveSibling != (it == seen.begin() ? XCB_NONE : std::prev(it)->id)) return false;
  it->frame = frame;
  // Covering nothing, it changes only what covers itself.
  weighCover(ours->first);
  return true;
}

void X11WindowServer::weighCovers() {
  for (const auto& entry : impl_->wins) weighCover(entry.first);
}

void X11WindowServer::weighCover(uint32_t number) {
  Impl::Win* found = impl_->find(number);
  if (!found || !found->mapRequested) return;
  Impl::Win& w = *found;
  const std::vector<Impl::RootChild>& seen = impl_->rootChildren;
  const int count = static_cast<int>(seen.size());
  // The window in its place among them (a managed one by its frame).
  int at = -1;
  for (int i = 0; i < count && at < 0; ++i)
    if (seen[i].id == w.id || seen[i].id == w.parent) at = i;
  if (at < 0 && w.parent != impl_->x.root()) {
    const xcb_window_t top = impl_->topLevelOf(w.id);
    for (int i = 0; i < count && at < 0; ++i)
      if (seen[i].id == top) at = i;
  }
  if (at < 0) return;
  std::vector<PixelRect> above;
  for (int i = at + 1; i < count; ++i)
    if (seen[i].covers) above.push_back(seen[i].frame);
  const bool was = w.unseen();
  w.covered = coveredWhole(seen[at].frame, above);
  seenChanged(number, was);
}

uint64_t X11WindowServer::coverChecks() const { return impl_->coverChecks; }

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
