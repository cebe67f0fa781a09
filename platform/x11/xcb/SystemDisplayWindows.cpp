// Reading every client's windows for the window list: the stacking order
// and each window's properties and geometry, every request of a round sent
// before the first reply is awaited, so a list of thirty windows costs two
// round trips to the server, and one window read alone one trip of about
// fifteen small replies.
#include <algorithm>
#include <map>

#include "platform/system/ProcessTable.h"
#include "platform/x11/xcb/SystemDisplay.h"
#include "platform/x11/xcb/WindowTitleText.h"

namespace gp::x11 {

namespace {
// The most of a title that is asked for. Property lengths are requested in 32-bit words, so this
// goes out as 1024 / 4 = 256.
constexpr uint32_t kNameBytes = 1024;

// Sends the request and returns at once; the cookie is redeemed later by cardinals() or title().
// Any type is accepted here, so those two check the format themselves. The property is left in
// place on the window.
xcb_get_property_cookie_t ask(xcb_connection_t* c, xcb_window_t w, xcb_atom_t atom, uint32_t words) {
  return xcb_get_property(c, 0, w, atom, XCB_ATOM_ANY, 0, words);
}

// The reply's 32-bit values; empty when missing or of another format.
std::vector<uint32_t> cardinals(xcb_connection_t* c, xcb_get_property_cookie_t cookie) {
  Reply<xcb_get_property_reply_t> r(xcb_get_property_reply(c, cookie, nullptr));
  // A property that does not exist replies with format 0, so this one test covers both missing and
  // unexpected ones.
  if (!r || r->format != 32) return {};
  auto* v = static_cast<const uint32_t*>(xcb_get_property_value(r.get()));
  // The length is in bytes: a reply of 12 bytes gives 3 values.
  return std::vector<uint32_t>(v, v + xcb_get_property_value_length(r.get()) / 4);
}

// A title property as text, decoded by its type; empty when missing.
std::string title(XcbConnection& x, xcb_get_property_cookie_t cookie) {
  Reply<xcb_get_property_reply_t> r(xcb_get_property_reply(x.c(), cookie, nullptr));
  if (!r || r->format != 8) return {};
  const std::string_view bytes(static_cast<const char*>(xcb_get_property_value(r.get())),
                               static_cast<size_t>(xcb_get_property_value_length(r.get())));
  // UTF-8 is assumed for any type not recognised below.
  TitleEncoding encoding = TitleEncoding::Utf8;
  if (r->type == XCB_ATOM_STRING)
    encoding = TitleEncoding::Latin1;
  else if (r->type == x.atoms().compoundText && r->type != XCB_ATOM_NONE)
    encoding = TitleEncoding::CompoundText;
  return decodeWindowTitle(bytes, encoding);
}

// A window may list several types in order of preference, so the first one known here wins and
// unknown ones are skipped: an unknown atom followed by the dock type gives Dock. With none known,
// the window is Normal.
X11WindowKind kindOf(xcb_ewmh_connection_t* e, const std::vector<uint32_t>& types) {
  for (uint32_t t : types) {
    if (t == e->_NET_WM_WINDOW_TYPE_DESKTOP) return X11WindowKind::Desktop;
    if (t == e->_NET_WM_WINDOW_TYPE_DOCK) return X11WindowKind::Dock;
    if (t == e->_NET_WM_WINDOW_TYPE_NOTIFICATION) return X11WindowKind::Notification;
    if (t == e->_NET_WM_WINDOW_TYPE_POPUP_MENU || t == e->_NET_WM_WINDOW_TYPE_DROPDOWN_MENU ||
        t == e->_NET_WM_WINDOW_TYPE_TOOLTIP || t == e->_NET_WM_WINDOW_TYPE_MENU)
      return X11WindowKind::Menu;
    if (t == e->_NET_WM_WINDOW_TYPE_NORMAL || t == e->_NET_WM_WINDOW_TYPE_DIALOG) return X11WindowKind::Normal;
  }
  return X11WindowKind::Normal;
}
}  // namespace

// Holds one cookie per request. recordOf() redeems each of them once, so a value made by
// askAbout() has to reach it, or the replies stay stored in the connection.
struct SystemDisplay::PendingWindow {
  xcb_window_t id = 0;
  bool overrideRedirect = false;
  xcb_get_geometry_cookie_t geometry{};
  xcb_translate_coordinates_cookie_t position{};
  xcb_get_property_cookie_t pid{}, name{}, wmName{}, desktop{}, state{}, type{}, extents{}, opacity{}, level{};
};

// Sends eleven requests (geometry, position and nine properties) and waits for none, so the caller
// can ask about many windows before reading the first reply.
SystemDisplay::PendingWindow SystemDisplay::askAbout(xcb_window_t w, bool overrideRedirect) {
  xcb_connection_t* c = x_->c();
  xcb_ewmh_connection_t* e = x_->ewmh();
  PendingWindow p;
  p.id = w;
  p.overrideRedirect = overrideRedirect;
  p.geometry = xcb_get_geometry(c, w);
  // The geometry's own x and y are relative to the parent, which may be a manager's frame;
  // translating the window's origin gives its place on the root.
  p.position = xcb_translate_coordinates(c, w, x_->root(), 0, 0);
  p.pid = ask(c, w, e->_NET_WM_PID, 1);
  p.name = ask(c, w, e->_NET_WM_NAME, kNameBytes / 4);
  p.wmName = ask(c, w, XCB_ATOM_WM_NAME, kNameBytes / 4);
  p.desktop = ask(c, w, e->_NET_WM_DESKTOP, 1);
  p.state = ask(c, w, e->_NET_WM_STATE, 32);
  p.type = ask(c, w, e->_NET_WM_WINDOW_TYPE, 32);
  p.extents = ask(c, w, e->_NET_FRAME_EXTENTS, 4);
  p.opacity = ask(c, w, x_->atoms().netWmWindowOpacity, 1);
  p.level = ask(c, w, x_->atoms().windowLevel, 1);
  return p;
}

// Redeems the replies in the order they were asked for, then fills the record. A property that is
// missing leaves its field at the record's default.
std::optional<X11WindowRecord> SystemDisplay::recordOf(PendingWindow& p, std::map<pid_t, std::string>& names) {
  xcb_connection_t* c = x_->c();
  xcb_ewmh_connection_t* e = x_->ewmh();
  X11WindowRecord r;
  r.id = p.id;
  r.overrideRedirect = p.overrideRedirect;
  Reply<xcb_get_geometry_reply_t> g(xcb_get_geometry_reply(c, p.geometry, nullptr));
  Reply<xcb_translate_coordinates_reply_t> pos(xcb_translate_coordinates_reply(c, p.position, nullptr));
  auto pid = cardinals(c, p.pid);
  r.title = title(*x_, p.name);
  // Read even when the first title is there, so that its reply is taken; used only when that title
  // is empty.
  std::string wmName = title(*x_, p.wmName);
  if (r.title.empty()) r.title = std::move(wmName);
  auto desktop = cardinals(c, p.desktop);
  auto states = cardinals(c, p.state);
  auto types = cardinals(c, p.type);
  auto extents = cardinals(c, p.extents);
  auto opacity = cardinals(c, p.opacity);
  auto level = cardinals(c, p.level);
  // Tested only after every reply was taken: returning earlier would leave the others unclaimed in
  // the connection.
  if (!g || !pos) return std::nullopt;  // gone meanwhile
  // In the test below, a window 100 wide at x = -100 ends at 0 and is dropped, while at x = -99
  // one column still lies on the screen and it stays.
  r.client = {pos->dst_x, pos->dst_y, g->width, g->height};
  // Helpers parked off the screen (a manager's own) show nothing.
  if (r.overrideRedirect && (r.client.x + int32_t(r.client.width) <= 0 || r.client.y + int32_t(r.client.height) <= 0 ||
                             r.client.x >= x_->screen()->width_in_pixels || r.client.y >= x_->screen()->height_in_pixels))
    return std::nullopt;
  if (!pid.empty()) r.pid = static_cast<pid_t>(pid[0]);
  if (!desktop.empty()) r.desktop = desktop[0];
  // Several states can hold at once, so each flag gathers over the whole list.
  for (uint32_t s : states) {
    r.hidden |= s == e->_NET_WM_STATE_HIDDEN;
    r.fullscreen |= s == e->_NET_WM_STATE_FULLSCREEN;
    r.above |= s == e->_NET_WM_STATE_ABOVE;
    r.below |= s == e->_NET_WM_STATE_BELOW;
  }
  r.kind = kindOf(e, types);
  // The property's order is left, right, top, bottom. A list of another length is ignored whole.
  if (extents.size() == 4) {
    r.frameLeft = extents[0];
    r.frameRight = extents[1];
    r.frameTop = extents[2];
    r.frameBottom = extents[3];
  }
  // The full 32-bit range maps to 0 through 1: 0xFFFFFFFF is 1, and 0x80000000 is about 0.5.
  if (!opacity.empty()) r.alpha = static_cast<double>(opacity[0]) / 0xFFFFFFFFu;
  // The level is signed but travels as an unsigned value: 0xFFFFFFFF becomes -1.
  if (!level.empty()) r.ownLevel = static_cast<int32_t>(level[0]);
  if (r.pid > 0) {
    // An owner whose look-up fails keeps its empty name in the map, so its other windows do not
    // look it up again.
    auto [it, fresh] = names.try_emplace(r.pid);
    if (fresh) {
      auto info = processes_.info(r.pid);
      if (info) it->second = info->command;
    }
    r.ownerName = it->second;
  }
  return r;
}

std::vector<X11WindowRecord> SystemDisplay::readWindows(std::optional<uint32_t>* currentDesktop) {
  // Runs readWindowsNow() unless this thread's shared turn already holds a reading. The records
  // and the desktop come from the same reading either way.
  WindowsReading reading = windowReads_.read([this] { return readWindowsNow(); });
  if (currentDesktop) *currentDesktop = reading.currentDesktop;
  return std::move(reading.records);
}

// Finds the windows and their order first, then asks about all of them together and builds the
// records in that order. Windows that vanish between the steps are left out.
SystemDisplay::WindowsReading SystemDisplay::readWindowsNow() {
  xcb_connection_t* c = x_->c();
  xcb_ewmh_connection_t* e = x_->ewmh();
  const xcb_window_t root = x_->root();

  // Round one: the manager's stacking order and the root's children.
  auto stackingCookie = ask(c, root, e->_NET_CLIENT_LIST_STACKING, 4096);
  auto treeCookie = xcb_query_tree(c, root);
  auto desktopCookie = ask(c, root, e->_NET_CURRENT_DESKTOP, 1);
  // Empty when no manager keeps the list; that decides below which windows are taken as the
  // ordinary ones.
  std::vector<uint32_t> stacking = cardinals(c, stackingCookie);
  std::vector<xcb_window_t> children;
  if (Reply<xcb_query_tree_reply_t> tree{xcb_query_tree_reply(c, treeCookie, nullptr)}) {
    auto* kids = xcb_query_tree_children(tree.get());
    children.assign(kids, kids + xcb_query_tree_children_length(tree.get()));
  }
  WindowsReading out;
  if (auto shown = cardinals(c, desktopCookie); !shown.empty()) out.currentDesktop = shown[0];
  std::vector<xcb_get_window_attributes_cookie_t> attributeCookies;
  attributeCookies.reserve(children.size());
  for (xcb_window_t w : children) attributeCookies.push_back(xcb_get_window_attributes(c, w));

  // Front to back: override-redirect windows over the managed ones.
  std::vector<std::pair<xcb_window_t, bool>> order;  // window, override-redirect
  std::vector<xcb_window_t> unmanaged;
  // The server lists children bottom to top, so walking backwards gives the top first: A, B, C is
  // visited as C, B, A. The condition decrements after comparing, so the unsigned index stops
  // after 0.
  for (size_t i = children.size(); i-- > 0;) {
    Reply<xcb_get_window_attributes_reply_t> a(xcb_get_window_attributes_reply(c, attributeCookies[i], nullptr));
    // No reply means the window went after the tree was read.
    if (!a || a->map_state != XCB_MAP_STATE_VIEWABLE) continue;
    if (a->override_redirect)
      order.emplace_back(children[i], true);
    else
      unmanaged.push_back(children[i]);
  }
  // The manager's list replaces the unmanaged children, and its windows are taken whether viewable
  // or not.
  if (!stacking.empty()) {
    for (size_t i = stacking.size(); i-- > 0;) order.emplace_back(stacking[i], false);
  } else {
    for (xcb_window_t w : unmanaged) order.emplace_back(w, false);
  }

  // Round two: everything about each window.
  std::vector<PendingWindow> pending;
  pending.reserve(order.size());
  for (auto [w, overrideRedirect] : order) pending.push_back(askAbout(w, overrideRedirect));

  std::map<pid_t, std::string> names;  // owner names, one look-up per process
  out.records.reserve(pending.size());
  for (PendingWindow& p : pending)
    if (auto r = recordOf(p, names)) out.records.push_back(std::move(*r));
  discardQueued();
  return out;
}

// Applies the rules of readWindows() to one window without walking the root's children: the
// window's own parent and attributes tell whether it would be listed.
std::optional<X11WindowRecord> SystemDisplay::readWindow(xcb_window_t window,
                                                         std::optional<uint32_t>* currentDesktop) {
  xcb_connection_t* c = x_->c();
  xcb_ewmh_connection_t* e = x_->ewmh();
  const xcb_window_t root = x_->root();
  // One round: whether the list holds the window, the desktop shown and
  // everything about the window, sent before the first reply is awaited.
  auto stackingCookie = ask(c, root, e->_NET_CLIENT_LIST_STACKING, 4096);
  auto desktopCookie = ask(c, root, e->_NET_CURRENT_DESKTOP, 1);
  auto treeCookie = xcb_query_tree(c, window);
  auto attributesCookie = xcb_get_window_attributes(c, window);
  // Whether it is override-redirect is not known until the attributes arrive, so false stands in
  // until then.
  PendingWindow p = askAbout(window, false);

  const std::vector<uint32_t> stacking = cardinals(c, stackingCookie);
  auto shown = cardinals(c, desktopCookie);
  // Filled in even when the window turns out not to be listed.
  if (currentDesktop) *currentDesktop = shown.empty() ? std::nullopt : std::optional<uint32_t>(shown[0]);
  Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, treeCookie, nullptr));
  Reply<xcb_get_window_attributes_reply_t> a(xcb_get_window_attributes_reply(c, attributesCookie, nullptr));
  // As readWindows lists them: a viewable override-redirect child of the
  // root, else one of the manager's clients, else (without a manager) a
  // viewable child of the root.
  bool listed = false;
  if (tree && a) {
    const bool rootChild = tree->parent == root;
    const bool viewable = a->map_state == XCB_MAP_STATE_VIEWABLE;
    // Set before recordOf(), which copies it into the record and drops off-screen windows only
    // when it is true.
    p.overrideRedirect = rootChild && viewable && a->override_redirect;
    if (p.overrideRedirect)
      listed = true;
    else if (!stacking.empty())
      listed = std::find(stacking.begin(), stacking.end(), window) != stacking.end();
    else
      listed = rootChild && viewable;
  }
  std::map<pid_t, std::string> names;
  std::optional<X11WindowRecord> out = recordOf(p, names);  // takes every reply, listed or not
  discardQueued();
  if (!listed) return std::nullopt;
  return out;
}

}  // namespace gp::x11
