#include "platform/x11/xcb/XcbConnection.h"

#include <xcb/randr.h>
#include <xcb/shape.h>
#include <xcb/shm.h>

#include "platform/foundation/MainLoop.h"
#include "platform/x11/xcb/CursorCache.h"

namespace gp::x11 {

namespace {
// The first 32-bit TrueColor visual: windows with it can be translucent.
std::optional<xcb_visualid_t> findAlphaVisual(xcb_screen_t* screen) {
  for (auto d = xcb_screen_allowed_depths_iterator(screen); d.rem; xcb_depth_next(&d)) {
    if (d.data->depth != 32) continue;
    for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v))
      if (v.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR) return v.data->visual_id;
  }
  return std::nullopt;
}

// The root visual, where a window made with it takes our premultiplied
// 32-bit pixels unchanged: 24 bits deep, red, green and blue a byte each in
// the low three bytes of a 32-bit pixel.
bool rootTakesOurPixels(const xcb_setup_t* setup, xcb_screen_t* screen) {
  if (screen->root_depth != 24) return false;
  bool wordPixels = false;
  for (auto f = xcb_setup_pixmap_formats_iterator(setup); f.rem; xcb_format_next(&f))
    if (f.data->depth == 24) wordPixels = f.data->bits_per_pixel == 32;
  if (!wordPixels) return false;
  for (auto d = xcb_screen_allowed_depths_iterator(screen); d.rem; xcb_depth_next(&d)) {
    if (d.data->depth != 24) continue;
    for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v))
      if (v.data->visual_id == screen->root_visual)
        return v.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR && v.data->red_mask == 0xff0000 &&
               v.data->green_mask == 0xff00 && v.data->blue_mask == 0xff;
  }
  return false;
}
}  // namespace

Expected<std::unique_ptr<XcbConnection>> XcbConnection::open(const std::string& display, bool watchRoot) {
  std::unique_ptr<XcbConnection> x(new XcbConnection());
  int screenNumber = 0;
  x->c_ = xcb_connect(display.empty() ? nullptr : display.c_str(), &screenNumber);
  const std::string shown = display.empty() ? std::string("$DISPLAY") : display;
  if (!x->c_ || xcb_connection_has_error(x->c_))
    return makeError("cannot open display " + shown);
  const xcb_setup_t* setup = xcb_get_setup(x->c_);
  auto it = xcb_setup_roots_iterator(setup);
  for (int i = 0; i < screenNumber && it.rem; ++i) xcb_screen_next(&it);
  if (!it.rem) return makeError("display has no screen " + std::to_string(screenNumber));
  x->screen_ = it.data;
  x->screenNumber_ = screenNumber;

  // Atoms: the EWMH set in one batch, ours beside it.
  xcb_intern_atom_cookie_t* cookies = xcb_ewmh_init_atoms(x->c_, &x->ewmh_);
  x->ewmhReady_ = xcb_ewmh_init_atoms_replies(&x->ewmh_, cookies, nullptr) != 0;
  if (!x->ewmhReady_) return makeError("cannot read the EWMH atoms");
  x->atoms_.wmProtocols = x->intern("WM_PROTOCOLS");
  x->atoms_.wmDeleteWindow = x->intern("WM_DELETE_WINDOW");
  x->atoms_.wmTakeFocus = x->intern("WM_TAKE_FOCUS");
  x->atoms_.utf8String = x->intern("UTF8_STRING");
  x->atoms_.compoundText = x->intern("COMPOUND_TEXT");
  x->atoms_.motifWmHints = x->intern("_MOTIF_WM_HINTS");
  x->atoms_.netWmWindowOpacity = x->intern("_NET_WM_WINDOW_OPACITY");
  x->atoms_.windowLevel = x->intern("_GLIMMERPOD_WINDOW_LEVEL");

  const WindowVisual root{x->screen_->root_visual, x->screen_->root_depth, x->screen_->default_colormap};
  x->visual_ = root;
  if (rootTakesOurPixels(setup, x->screen_)) x->screenVisual_ = root;
  if (auto argb = findAlphaVisual(x->screen_)) {
    x->visual_ = {*argb, 32, xcb_generate_id(x->c_)};
    xcb_create_colormap(x->c_, XCB_COLORMAP_ALLOC_NONE, x->visual_.colormap, x->screen_->root, x->visual_.id);
  }

  if (const xcb_query_extension_reply_t* randr = xcb_get_extension_data(x->c_, &xcb_randr_id);
      randr && randr->present) {
    Reply<xcb_randr_query_version_reply_t> v(
        xcb_randr_query_version_reply(x->c_, xcb_randr_query_version(x->c_, 1, 5), nullptr));
    // Monitors arrived with 1.5; older servers count as one screen.
    if (v && (v->major_version > 1 || v->minor_version >= 5)) x->randrEvent_ = randr->first_event;
  }
  if (const xcb_query_extension_reply_t* shape = xcb_get_extension_data(x->c_, &xcb_shape_id);
      shape && shape->present)
    x->hasShape_ = true;
  if (const xcb_query_extension_reply_t* shm = xcb_get_extension_data(x->c_, &xcb_shm_id); shm && shm->present)
    x->shmEvent_ = shm->first_event;
  uint32_t words = xcb_get_maximum_request_length(x->c_);
  if (words > 1024) x->maxRequestBytes_ = std::min<uint64_t>(uint64_t{words} * 4, 16u << 20);

  if (!watchRoot) return x;
  // Property changes on the root: the work area, the active window,
  // resources; its children's structure: what covers our windows.
  uint32_t rootEvents =
      XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  xcb_change_window_attributes(x->c_, x->root(), XCB_CW_EVENT_MASK, &rootEvents);
  if (x->randrEvent_)
    xcb_randr_select_input(x->c_, x->root(),
                           XCB_RANDR_NOTIFY_MASK_SCREEN_CHANGE | XCB_RANDR_NOTIFY_MASK_CRTC_CHANGE |
                               XCB_RANDR_NOTIFY_MASK_OUTPUT_CHANGE);
  xcb_flush(x->c_);
  return x;
}

XcbConnection::~XcbConnection() {
  weak_.invalidateWeakPtrs();
  source_.invalidate();
  cursors_.reset();
  if (ewmhReady_) xcb_ewmh_connection_wipe(&ewmh_);
  if (c_) xcb_disconnect(c_);
}

xcb_cursor_t XcbConnection::cursor(CursorKind kind) {
  if (!cursors_) cursors_ = std::make_unique<CursorCache>(c_, screen_);
  int before = cursors_->loaded();
  xcb_cursor_t cursor = cursors_->get(kind);
  // Loading waits for replies: events read meanwhile are handled next turn.
  if (cursors_->loaded() != before) scheduleDrain();
  return cursor;
}

xcb_atom_t XcbConnection::intern(std::string_view name) {
  Reply<xcb_intern_atom_reply_t> r(xcb_intern_atom_reply(
      c_, xcb_intern_atom(c_, 0, static_cast<uint16_t>(name.size()), name.data()), nullptr));
  return r ? r->atom : xcb_atom_t{XCB_ATOM_NONE};
}

bool XcbConnection::hasWindowManager() {
  xcb_window_t check = 0;
  if (!xcb_ewmh_get_supporting_wm_check_reply(&ewmh_, xcb_ewmh_get_supporting_wm_check(&ewmh_, root()), &check,
                                              nullptr))
    return false;
  // The check window names itself; a stale property from a manager that
  // died points at nothing.
  xcb_window_t self = 0;
  bool alive = xcb_ewmh_get_supporting_wm_check_reply(&ewmh_, xcb_ewmh_get_supporting_wm_check(&ewmh_, check),
                                                      &self, nullptr) &&
               self == check;
  scheduleDrain();
  return alive;
}

void XcbConnection::attach(MainLoop& loop) {
  loop_ = &loop;
  source_ = loop.addFdSource(xcb_get_file_descriptor(c_), [this] { handleEvents(false); });
  scheduleDrain();
}

void XcbConnection::scheduleDrain() {
  if (!loop_ || drainPosted_) return;
  drainPosted_ = true;
  loop_->async(weak_.bind([](XcbConnection& x) {
    x.drainPosted_ = false;
    x.handleEvents(false);
  }));
}

void XcbConnection::drain(bool toTheEnd) {
  if (draining_ > 0) return;
  handleEvents(toTheEnd);
}

void XcbConnection::handleEvents(bool toTheEnd) {
  // Here with a handler still on the stack, a handler runs a loop of its own
  // (a modal alert opened by a click or a key): its windows take their input
  // from here, so the events that follow are read and handled now, in order,
  // inside it. Skipping them would leave the socket readable and unread,
  // and the inner loop spinning on it.
  ++draining_;
  // One read of the socket, then what it brought and what earlier reads
  // (replies waited for meanwhile) queued: reading on to the end would cost
  // a read that finds nothing at every wake-up. What is still on the socket
  // wakes the loop again.
  xcb_generic_event_t* e = xcb_poll_for_event(c_);
  while (e) {
    handle(e);
    free(e);
    e = toTheEnd ? xcb_poll_for_event(c_) : xcb_poll_for_queued_event(c_);
  }
  --draining_;
  xcb_flush(c_);
  if (broken()) {
    source_.invalidate();
    if (auto lost = std::move(onLost_)) lost();
  }
}

void XcbConnection::handle(xcb_generic_event_t* e) {
  if (handler_) handler_(*e);
}

}  // namespace gp::x11
