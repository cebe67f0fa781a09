#include "platform/x11/X11WindowServer.h"

#include <unistd.h>
#include <xcb/xcb_icccm.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <utility>

#include "platform/ui/StackingOrder.h"
#include "platform/x11/NetWmIcon.h"
#include "platform/x11/xcb/WindowServerState.h"

namespace gp {

namespace {
// Our latest few frame requests per window, to know their reports.
constexpr size_t kAskedKept = 8;
// How long a map waits at most for the manager to let go of the window after
// an unmap: a manager answers in milliseconds.
constexpr double kWithdrawWait = 0.5;
constexpr uint32_t kWindowEvents =
    XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_BUTTON_PRESS |
    XCB_EVENT_MASK_BUTTON_RELEASE | XCB_EVENT_MASK_POINTER_MOTION | XCB_EVENT_MASK_ENTER_WINDOW |
    XCB_EVENT_MASK_LEAVE_WINDOW | XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE |
    XCB_EVENT_MASK_FOCUS_CHANGE | XCB_EVENT_MASK_PROPERTY_CHANGE;
}  // namespace

X11WindowServer::X11WindowServer(x11::XcbConnection& connection, MainLoop& loop, const MediaClock& clock,
                                 std::string ownName, double scale)
    : scale_(scale > 0 ? scale : 1) {
  impl_ = std::make_unique<Impl>(connection, loop, clock,
                                 [this](uint32_t number, double t) { return drawWindow(number, t); });
  impl_->frames.setFrameSink([this] { impl_->x.flush(); });
  impl_->ownName = std::move(ownName);
}

X11WindowServer::~X11WindowServer() {
  for (auto& [number, w] : impl_->wins) {
    w.canvas = Image();
    w.shm.reset();
    xcb_free_gc(impl_->x.c(), w.gc);
    xcb_destroy_window(impl_->x.c(), w.id);
  }
  impl_->x.flush();
}

const std::vector<uint32_t>& X11WindowServer::iconData() {
  std::shared_ptr<const Image> image = iconSource_ ? iconSource_() : nullptr;
  if (image != iconImage_) {
    iconImage_ = image;
    iconData_ = image ? netWmIconData(*image) : std::vector<uint32_t>{};
  }
  return iconData_;
}

pid_t X11WindowServer::ownPid() const { return getpid(); }

bool X11WindowServer::isOurs(uint32_t xWindow) const { return impl_->wins.count(xWindow) != 0; }

bool X11WindowServer::holdsTopLevel(uint32_t xWindow) const {
  if (isOurs(xWindow)) return true;
  return std::any_of(impl_->wins.begin(), impl_->wins.end(),
                     [xWindow](const auto& entry) { return entry.second.parent == xWindow; });
}

std::vector<WindowInfo> X11WindowServer::windows() const {
  std::vector<WindowInfo> out;
  for (uint32_t number : impl_->order) {
    const Impl::Win& w = impl_->wins.at(number);
    WindowInfo info;
    info.number = number;
    info.ownerPid = ownPid();
    info.ownerName = impl_->ownName;
    info.layer = w.state.layer;
    info.bounds = w.state.bounds;
    info.alpha = w.state.alpha;
    info.name = w.state.title;
    // As the application placed it: a status item in the tray still takes
    // the clicks the tray hands over at its place.
    info.onScreen = w.state.orderedIn;
    out.push_back(std::move(info));
  }
  std::stable_sort(out.begin(), out.end(), [](const WindowInfo& a, const WindowInfo& b) { return a.layer > b.layer; });
  return out;
}

std::vector<uint32_t> X11WindowServer::statusItemWindows() const {
  std::vector<uint32_t> out;
  for (const auto& [number, w] : impl_->wins)
    if (w.state.role == ServerWindowRole::StatusItem) out.push_back(number);
  return out;
}

void X11WindowServer::setWindowMadeSink(WindowMadeSink sink) {
  madeSink_ = std::move(sink);
  if (madeSink_)
    for (const auto& [number, w] : impl_->wins) madeSink_(number);
}

void X11WindowServer::setQuietSink(std::function<void(bool stopped)> sink) {
  impl_->frames.setQuietSink([this, sink = std::move(sink)](bool stopped) {
    if (stopped && std::exchange(forgetWhenQuiet_, false) && cachesSink_) cachesSink_();
    if (sink) sink(stopped);
  });
}

bool X11WindowServer::forgetDrawingCaches() {
  // A toast that went while a ring still pulses: the ring's glows and
  // pictures would be made again at its next frames, and the heap given
  // back would be taken again page by page.
  if (impl_->frames.hasPending()) {
    forgetWhenQuiet_ = true;
    return false;
  }
  if (cachesSink_) cachesSink_();
  return true;
}

Expected<uint32_t> X11WindowServer::createWindow(const ServerWindowState& state) {
  x11::XcbConnection& x = impl_->x;
  xcb_connection_t* c = x.c();
  Impl::Win w;
  w.id = xcb_generate_id(c);
  w.parent = x.root();
  w.px = geometry().toPixels(state.bounds);
  X11WindowHints hints = hintsFor(state);
  const x11::WindowVisual visual = impl_->visualFor(state);
  w.depth = visual.depth;
  // Values in the order of their mask bits.
  uint32_t values[] = {0, 0, hints.overrideRedirect ? 1u : 0u, kWindowEvents, visual.colormap};
  xcb_void_cookie_t made = xcb_create_window_checked(
      c, visual.depth, w.id, x.root(), static_cast<int16_t>(w.px.x), static_cast<int16_t>(w.px.y),
      static_cast<uint16_t>(w.px.width), static_cast<uint16_t>(w.px.height), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
      visual.id,
      XCB_CW_BACK_PIXEL | XCB_CW_BORDER_PIXEL | XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK | XCB_CW_COLORMAP,
      values);
  if (x11::Reply<xcb_generic_error_t> error{xcb_request_check(c, made)})
    return makeError("the X server refused a window (error " + std::to_string(error->error_code) + ")");
  w.gc = xcb_generate_id(c);
  xcb_create_gc(c, w.gc, w.id, 0, nullptr);

  xcb_atom_t protocols[] = {x.atoms().wmDeleteWindow};
  xcb_icccm_set_wm_protocols(c, w.id, x.atoms().wmProtocols, 1, protocols);
  static constexpr char kClass[] = "glimmerpod\0Glimmerpod";
  xcb_icccm_set_wm_class(c, w.id, sizeof kClass, kClass);
  xcb_ewmh_set_wm_pid(x.ewmh(), w.id, static_cast<uint32_t>(getpid()));
  if (const std::vector<uint32_t>& icon = iconData(); !icon.empty())
    xcb_ewmh_set_wm_icon(x.ewmh(), XCB_PROP_MODE_REPLACE, w.id, static_cast<uint32_t>(icon.size()),
                         const_cast<uint32_t*>(icon.data()));
  char host[256] = {};
  if (gethostname(host, sizeof host - 1) == 0)
    xcb_icccm_set_wm_client_machine(c, w.id, XCB_ATOM_STRING, 8, static_cast<uint32_t>(strlen(host)), host);

  uint32_t number = w.id;
  impl_->wins.emplace(number, std::move(w));
  impl_->order.insert(impl_->order.begin(), number);
  if (madeSink_) madeSink_(number);
  x.scheduleDrain();
  updateWindow(number, state);
  return number;
}

void X11WindowServer::updateWindow(uint32_t number, const ServerWindowState& state) {
  Impl::Win* w = impl_->find(number);
  if (!w) return;
  xcb_connection_t* c = impl_->x.c();
  ServerWindowState old = w->state;
  w->state = state;
  bool fresh = !w->hintsApplied;
  if (fresh || old.title != state.title) impl_->setTitle(*w, state.title);

  X11WindowHints hints = hintsFor(state);
  bool visible = state.orderedIn && state.alpha > 0 &&
                 !(state.role == ServerWindowRole::StatusItem && inTray_);
  if (fresh || hints != w->hints) {
    // Override-redirect changes only while unmapped.
    bool remap = w->hintsApplied && w->mapRequested && hints.overrideRedirect != w->hints.overrideRedirect;
    if (remap) {
      if (!std::exchange(w->mapHeld, false)) withdraw(number);
      w->mapRequested = false;
    }
    impl_->applyHints(*w, hints);
  }

  PixelRect px = geometry().toPixels(state.bounds);
  const bool moved = px.x != w->px.x || px.y != w->px.y;
  if (px != w->px) {
    bool resized = px.width != w->px.width || px.height != w->px.height;
    w->px = px;
    // A manager holds a mapped window to the size hints it read: they must
    // allow the new size before the request reaches it.
    if (resized && w->mapRequested) impl_->writeSizeHints(*w);
    w->asked.push_back(px);
    if (w->asked.size() > kAskedKept) w->asked.erase(w->asked.begin());
    w->answerPending = true;
    uint32_t values[] = {static_cast<uint32_t>(px.x), static_cast<uint32_t>(px.y), px.width, px.height};
    w->configureSeq = static_cast<uint16_t>(
        xcb_configure_window(c, w->id,
                             XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH |
                                 XCB_CONFIG_WINDOW_HEIGHT,
                             values)
            .sequence);
    if (resized) windowNeedsDisplay(number);
  }
  if (fresh || old.alpha != state.alpha) impl_->applyOpacity(*w);
  if (fresh || old.layer != state.layer) {
    // Other clients' window lists read our levels from here.
    auto level = static_cast<uint32_t>(static_cast<int32_t>(state.layer));
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w->id, impl_->x.atoms().windowLevel, XCB_ATOM_CARDINAL, 32, 1,
                        &level);
  }

  const bool wasMapped = w->mapRequested;
  // Minimised where a manager runs: its iconic state (ICCCM's WM_CHANGE_STATE),
  // which keeps the taskbar's entry and lets the taskbar restore it; mapping
  // it again is the client's way back. Without a manager nobody would show
  // it again, so it is hidden as when ordered out.
  if (state.minimized && w->mapRequested && !w->iconic && !w->hints.overrideRedirect &&
      impl_->x.hasWindowManager()) {
    w->iconic = true;
    xcb_client_message_event_t e = {};
    e.response_type = XCB_CLIENT_MESSAGE;
    e.format = 32;
    e.window = w->id;
    e.type = impl_->x.intern("WM_CHANGE_STATE");
    e.data.data32[0] = XCB_ICCCM_WM_STATE_ICONIC;
    xcb_send_event(c, 0, impl_->x.root(),
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&e));
  } else if (visible && w->iconic) {
    w->iconic = false;
    xcb_map_window(c, w->id);
  }
  if (w->iconic && state.minimized) {
    // Iconic: the manager has it.
  } else if (visible && !w->mapRequested) {
    w->mapRequested = true;
    // Until the manager let go of it after the last unmap, the map waits.
    w->mapHeld = w->withdrawing;
    if (!w->mapHeld) mapNow(number);
    windowNeedsDisplay(number);
  } else if (!visible && w->mapRequested) {
    if (!std::exchange(w->mapHeld, false)) withdraw(number);
    w->mapRequested = w->iconic = false;
    w->covered = w->minimised = w->parked = false;
    if (impl_->focusWhenMapped == number) impl_->focusWhenMapped = 0;
    w->viewable = false;
    // Off the screen it needs no picture: it draws whole when it shows again.
    w->canvas = Image();
    w->shm.reset();
    w->wholeNeeded = true;
    if (hiddenSink_) hiddenSink_(number);
  }
  if (old.role != state.role && state.role == ServerWindowRole::StatusItem) windowNeedsDisplay(number);
  impl_->x.flush();
  if (placementSink_ && visible && !w->hints.overrideRedirect && (moved || !wasMapped))
    placementSink_(w->id, px.x, px.y, w->hints.sticky);
}

void X11WindowServer::mapNow(uint32_t number) {
  Impl::Win* w = impl_->find(number);
  if (!w) return;
  impl_->writeSizeHints(*w);
  impl_->writeMapStates(*w);
  impl_->writeFocusOnMap(*w, !applicationActive_ || applicationActive_() || impl_->focusWhenMapped == number);
  xcb_map_window(impl_->x.c(), w->id);
  w->managed = !w->hints.overrideRedirect;
}

void X11WindowServer::withdraw(uint32_t number) {
  Impl::Win* w = impl_->find(number);
  if (!w) return;
  xcb_connection_t* c = impl_->x.c();
  xcb_unmap_window(c, w->id);
  if (!std::exchange(w->managed, false) || !impl_->x.hasWindowManager()) return;
  // What ICCCM asks of a client that withdraws a window: the unmap, and a
  // synthetic UnmapNotify, which alone reaches the manager when it holds the
  // window as an icon (already unmapped).
  xcb_unmap_notify_event_t e{};
  e.response_type = XCB_UNMAP_NOTIFY;
  e.event = impl_->x.root();
  e.window = w->id;
  e.from_configure = 0;
  xcb_send_event(c, 0, impl_->x.root(), XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&e));
  // The manager lets go once it has read that: it drops WM_STATE then. One
  // that never says so holds a later map back a moment only.
  w->withdrawing = true;
  const uint32_t withdrawal = ++w->withdrawal;
  impl_->loop.after(kWithdrawWait, impl_->weak.bind([this, number, withdrawal](Impl&) {
    Impl::Win* held = impl_->find(number);
    if (held && held->withdrawing && held->withdrawal == withdrawal) withdrawn(number);
  }));
}

void X11WindowServer::withdrawn(uint32_t number) {
  Impl::Win* w = impl_->find(number);
  if (!w || !std::exchange(w->withdrawing, false)) return;
  if (!std::exchange(w->mapHeld, false)) return;
  mapNow(number);
  impl_->x.flush();
}

void X11WindowServer::noteProperty(uint32_t number, uint32_t atom, bool deleted) {
  Impl::Win* w = impl_->find(number);
  if (!w) return;
  xcb_ewmh_connection_t* e = impl_->x.ewmh();
  if (atom == e->_NET_WM_STATE) {
    noteWindowStates(number);
    return;
  }
  if (!w->withdrawing) return;
  if (impl_->wmState == XCB_NONE) impl_->wmState = impl_->x.intern("WM_STATE");
  if (atom != impl_->wmState) return;
  // Removed, or set to WithdrawnState (0): the manager let go of the window.
  bool gone = deleted;
  if (!gone) {
    xcb_connection_t* c = impl_->x.c();
    x11::Reply<xcb_get_property_reply_t> r(
        xcb_get_property_reply(c, xcb_get_property(c, 0, w->id, atom, atom, 0, 1), nullptr));
    impl_->x.scheduleDrain();
    gone = !r || xcb_get_property_value_length(r.get()) < 4 ||
           *static_cast<const uint32_t*>(xcb_get_property_value(r.get())) == XCB_ICCCM_WM_STATE_WITHDRAWN;
  }
  if (gone) withdrawn(number);
}

void X11WindowServer::destroyWindow(uint32_t number) {
  Impl::Win* w = impl_->find(number);
  if (!w) return;
  xcb_free_gc(impl_->x.c(), w->gc);
  xcb_destroy_window(impl_->x.c(), w->id);
  impl_->x.flush();
  impl_->frames.forget(number);
  impl_->wins.erase(number);
  std::erase(impl_->order, number);
  if (hiddenSink_) hiddenSink_(number);
}

void X11WindowServer::orderWindow(uint32_t number, ServerOrder place, uint32_t relativeTo) {
  Impl::Win* w = impl_->find(number);
  if (!w) return;
  placeInStackingOrder(impl_->order, number, place, relativeTo);
  Impl::Win* rel = relativeTo == number ? nullptr : impl_->find(relativeTo);
  uint32_t mode = place == ServerOrder::Above ? XCB_STACK_MODE_ABOVE : XCB_STACK_MODE_BELOW;
  // A sibling only among windows the manager leaves where they are: it puts
  // the others into frames of its own.
  if (rel && rel->mapRequested && rel->hints.overrideRedirect && w->hints.overrideRedirect) {
    uint32_t values[] = {rel->id, mode};
    xcb_configure_window(impl_->x.c(), w->id, XCB_CONFIG_WINDOW_SIBLING | XCB_CONFIG_WINDOW_STACK_MODE, values);
  } else if (xcb_window_t top = XCB_NONE; !rel && relativeTo != 0 && w->hints.overrideRedirect &&
                                          (top = impl_->topLevelOf(relativeTo)) != XCB_NONE) {
    // Another client's window: next to the frame its manager put it in.
    uint32_t values[] = {top, mode};
    xcb_configure_window(impl_->x.c(), w->id, XCB_CONFIG_WINDOW_SIBLING | XCB_CONFIG_WINDOW_STACK_MODE, values);
  } else {
    xcb_configure_window(impl_->x.c(), w->id, XCB_CONFIG_WINDOW_STACK_MODE, &mode);
  }
  impl_->x.flush();
}

xcb_window_t X11WindowServer::Impl::topLevelOf(xcb_window_t window) {
  xcb_connection_t* c = x.c();
  // Up the tree to the root's child: a few round trips, as deep as the
  // manager nests its frames.
  for (int depth = 0; depth < 8 && window != XCB_NONE; ++depth) {
    x11::Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr));
    if (!tree) break;
    if (tree->parent == x.root()) {
      x.scheduleDrain();
      return window;
    }
    window = tree->parent;
  }
  x.scheduleDrain();
  return XCB_NONE;
}

void X11WindowServer::setStatusItemsInTray(bool inTray) {
  if (inTray == inTray_) return;
  inTray_ = inTray;
  for (uint32_t number : statusItemWindows()) {
    Impl::Win* w = impl_->find(number);
    ServerWindowState state = w->state;
    updateWindow(number, state);
    windowNeedsDisplay(number);
  }
}

bool X11WindowServer::noteConfigured(uint32_t number, const PixelRect& frame, uint16_t sequence) {
  Impl::Win* w = impl_->find(number);
  if (!w) return false;
  if (frame == w->px) {
    if (!w->asked.empty() && w->asked.back() == frame) w->answerPending = false;  // granted as asked
    return false;
  }
  // Reported before the server saw our latest request: that one follows.
  if (static_cast<int16_t>(static_cast<uint16_t>(sequence - w->configureSeq)) < 0) return false;
  // The report of a request of ours that a later one replaced (the
  // sequence number does not tell once a manager acts on the window too).
  // The report of the latest one holds: something else moved it meanwhile.
  // The same frame may have been asked for twice (a tab's height, another
  // tab's, the first again): the report names the latest of them, and a
  // frame the manager chose itself in between (our size clamped to size
  // hints already written for the next request) gives way to it.
  if (auto echo = std::find(w->asked.rbegin(), w->asked.rend(), frame); echo != w->asked.rend()) {
    const bool latest = echo == w->asked.rbegin();
    w->asked.erase(w->asked.begin(), std::prev(echo.base()));
    if (!latest) return false;
    w->answerPending = false;
  }
  // A manager that places windows itself moved one that belongs on every
  // desktop, whose place is ours alone (sway centres a floating window again
  // whenever it is resized): it is told the place again.
  const bool moved = frame.x != w->px.x || frame.y != w->px.y;
  if (moved && placementSink_ && w->mapRequested && w->hints.sticky && !w->hints.overrideRedirect) {
    placementSink_(w->id, w->px.x, w->px.y, true);
    return false;
  }
  bool resized = frame.width != w->px.width || frame.height != w->px.height;
  w->px = frame;
  w->lastReportAnswered = std::exchange(w->answerPending, false);
  if (resized) windowNeedsDisplay(number);
  return true;
}

void X11WindowServer::noteReparented(uint32_t number, uint32_t parent) {
  if (Impl::Win* w = impl_->find(number)) w->parent = parent;
}

bool X11WindowServer::noteMapped(uint32_t number, bool mapped) {
  Impl::Win* w = impl_->find(number);
  if (!w) return false;
  w->viewable = mapped;
  // Shown again by the manager (a taskbar's restore): no longer iconic.
  const bool restored = mapped && std::exchange(w->iconic, false);
  const bool wasUnseen = w->unseen();
  // Unmapped by the manager, not by us: minimised or on another desktop.
  w->parked = !mapped && w->mapRequested;
  seenChanged(number, wasUnseen);
  if (mapped) windowNeedsDisplay(number);
  if (mapped && impl_->focusWhenMapped == number) {
    impl_->focusWhenMapped = 0;
    focus(number);
  }
  return restored;
}

bool X11WindowServer::isReparented(uint32_t number) const {
  const Impl::Win* w = impl_->find(number);
  return w && w->parent != impl_->x.root();
}

std::optional<PixelRect> X11WindowServer::pixelFrame(uint32_t number) const {
  const Impl::Win* w = impl_->find(number);
  if (!w) return std::nullopt;
  return w->px;
}

bool X11WindowServer::isMapped(uint32_t number) const {
  const Impl::Win* w = impl_->find(number);
  return w && w->mapRequested;
}

void X11WindowServer::setWindowCursor(uint32_t number, CursorKind kind) {
  Impl::Win* w = impl_->find(number);
  if (!w || w->cursor == kind) return;
  xcb_cursor_t cursor = impl_->x.cursor(kind);
  if (cursor == XCB_NONE) return;
  w->cursor = kind;
  xcb_change_window_attributes(impl_->x.c(), w->id, XCB_CW_CURSOR, &cursor);
  impl_->x.flush();
  ++impl_->cursorRequests;
}

std::optional<CursorKind> X11WindowServer::windowCursor(uint32_t number) const {
  const Impl::Win* w = impl_->find(number);
  return w ? w->cursor : std::nullopt;
}

uint64_t X11WindowServer::cursorRequests() const { return impl_->cursorRequests; }

bool X11WindowServer::isOverrideRedirect(uint32_t number) const {
  const Impl::Win* w = impl_->find(number);
  return w && w->hints.overrideRedirect;
}

}  // namespace gp
