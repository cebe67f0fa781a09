/*
 * Looks at and drives an X display from a connection of its own, as a second client beside the
 * program under test. Queries wait for the server's reply and turn a failed one into an empty,
 * zero or false result, so tests can poll windows that come and go. Input is faked through the
 * XTEST extension, and requests without a reply end in a round trip, so the server has handled
 * them when the call returns. Windows are found by walking the tree or the manager's client list
 * and matching name and type.
 */
#include "tests/x11/DisplayProbe.h"

#include <xcb/xtest.h>

#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <memory>

namespace gp::x11test {

namespace {
// Owns a reply that xcb allocated with malloc and frees it at the end of the scope. A null
// pointer, which is how xcb reports a failed request, tests false and is harmless to free.
template <typename T>
struct Freed {
  explicit Freed(T* p) : p(p) {}
  ~Freed() { free(p); }
  T* operator->() const { return p; }
  explicit operator bool() const { return p != nullptr; }
  T* p;
};
}  // namespace

DisplayProbe::DisplayProbe(const std::string& display) {
  c_ = xcb_connect(display.c_str(), nullptr);
  // The root of the first screen; it is read only once the connection is known to work, as the
  // setup data is otherwise missing.
  if (ok()) root_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
}

DisplayProbe::~DisplayProbe() {
  if (c_) xcb_disconnect(c_);
}

xcb_atom_t DisplayProbe::atom(const std::string& name) {
  // The 0 means the atom is created if no client has named it yet, so a zero result stands for a
  // failed request, not an unknown name.
  Freed<xcb_intern_atom_reply_t> r(xcb_intern_atom_reply(
      c_, xcb_intern_atom(c_, 0, static_cast<uint16_t>(name.size()), name.c_str()), nullptr));
  return r ? r->atom : 0;
}

std::optional<DisplayProbe::Frame> DisplayProbe::frame(xcb_window_t w) {
  Freed<xcb_get_geometry_reply_t> g(xcb_get_geometry_reply(c_, xcb_get_geometry(c_, w), nullptr));
  if (!g) return std::nullopt;
  // Geometry gives a position relative to the parent, which under a reparenting manager is the
  // frame. Translating the window's own origin to the root gives screen coordinates instead.
  Freed<xcb_translate_coordinates_reply_t> t(
      xcb_translate_coordinates_reply(c_, xcb_translate_coordinates(c_, w, root_, 0, 0), nullptr));
  if (!t) return std::nullopt;
  return Frame{t->dst_x, t->dst_y, g->width, g->height};
}

bool DisplayProbe::viewable(xcb_window_t w) {
  Freed<xcb_get_window_attributes_reply_t> a(
      xcb_get_window_attributes_reply(c_, xcb_get_window_attributes(c_, w), nullptr));
  // Viewable means that the window and its ancestors are all mapped. A window destroyed since it
  // was listed has no reply and counts as not viewable.
  return a && a->map_state == XCB_MAP_STATE_VIEWABLE;
}

bool DisplayProbe::overrideRedirect(xcb_window_t w) {
  Freed<xcb_get_window_attributes_reply_t> a(
      xcb_get_window_attributes_reply(c_, xcb_get_window_attributes(c_, w), nullptr));
  return a && a->override_redirect;
}

std::vector<uint32_t> DisplayProbe::cardinals(xcb_window_t w, const std::string& property) {
  Freed<xcb_get_property_reply_t> r(xcb_get_property_reply(
      c_, xcb_get_property(c_, 0, w, atom(property), XCB_GET_PROPERTY_TYPE_ANY, 0, 1 << 20), nullptr));
  // A property that is absent has format 0, so it gives an empty list just as one of 8 or 16 bit
  // items does.
  if (!r || r->format != 32) return {};
  auto* v = static_cast<const uint32_t*>(xcb_get_property_value(r.p));
  // The length is in bytes: 12 bytes make 3 values.
  return std::vector<uint32_t>(v, v + xcb_get_property_value_length(r.p) / 4);
}

std::string DisplayProbe::text(xcb_window_t w, const std::string& property) {
  Freed<xcb_get_property_reply_t> r(xcb_get_property_reply(
      c_, xcb_get_property(c_, 0, w, atom(property), XCB_GET_PROPERTY_TYPE_ANY, 0, 1024), nullptr));
  // The bytes are taken as they are, whatever the property's type or format; a missing property
  // gives an empty string.
  if (!r) return {};
  return std::string(static_cast<const char*>(xcb_get_property_value(r.p)),
                     static_cast<size_t>(xcb_get_property_value_length(r.p)));
}

Rgba8 DisplayProbe::pixel(xcb_window_t w, int x, int y) {
  // Read from the root, where windows are composed as the screen shows them.
  auto f = frame(w);
  if (!f) return {};
  Freed<xcb_get_image_reply_t> img(xcb_get_image_reply(
      c_,
      xcb_get_image(c_, XCB_IMAGE_FORMAT_Z_PIXMAP, root_, static_cast<int16_t>(f->x + x),
                    static_cast<int16_t>(f->y + y), 1, 1, ~0u),
      nullptr));
  if (!img || xcb_get_image_data_length(img.p) < 4) return {};
  uint32_t p;
  std::memcpy(&p, xcb_get_image_data(img.p), 4);
  // The word holds red, green and blue from high to low: 0x00336699 gives 0x33, 0x66, 0x99. Alpha
  // is set to opaque.
  return {static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8), static_cast<uint8_t>(p), 255};
}

std::optional<Image> DisplayProbe::capture(int x, int y, int width, int height) {
  Freed<xcb_get_image_reply_t> img(xcb_get_image_reply(
      c_,
      xcb_get_image(c_, XCB_IMAGE_FORMAT_Z_PIXMAP, root_, static_cast<int16_t>(x), static_cast<int16_t>(y),
                    static_cast<uint16_t>(width), static_cast<uint16_t>(height), ~0u),
      nullptr));
  const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
  // The loop below reads four bytes a pixel, so another depth or a shorter answer is refused
  // first. An area reaching outside the root fails in the server and ends here too.
  if (!img || img.p->depth != 24 || static_cast<size_t>(xcb_get_image_data_length(img.p)) < count * 4) return {};
  const uint8_t* data = xcb_get_image_data(img.p);
  std::vector<uint8_t> rgba(count * 4);
  for (size_t i = 0; i < count; ++i) {
    uint32_t p;
    std::memcpy(&p, data + i * 4, 4);
    rgba[i * 4] = static_cast<uint8_t>(p >> 16);
    rgba[i * 4 + 1] = static_cast<uint8_t>(p >> 8);
    rgba[i * 4 + 2] = static_cast<uint8_t>(p);
    rgba[i * 4 + 3] = 255;
  }
  return Image::fromRgba(width, height, rgba);
}

// Reads the window itself rather than the root, which keeps the alpha of a 32 bit window. The
// server refuses a window that is not viewable, and the result is then empty.
std::optional<Image> DisplayProbe::contents(xcb_window_t w) {
  auto f = frame(w);
  if (!f || f->width == 0 || f->height == 0) return {};
  Freed<xcb_get_image_reply_t> img(xcb_get_image_reply(
      c_,
      xcb_get_image(c_, XCB_IMAGE_FORMAT_Z_PIXMAP, w, 0, 0, static_cast<uint16_t>(f->width),
                    static_cast<uint16_t>(f->height), ~0u),
      nullptr));
  const size_t count = static_cast<size_t>(f->width) * f->height;
  if (!img || (img.p->depth != 24 && img.p->depth != 32) ||
      static_cast<size_t>(xcb_get_image_data_length(img.p)) < count * 4)
    return {};
  const bool alpha = img.p->depth == 32;
  const uint8_t* data = xcb_get_image_data(img.p);
  std::vector<uint8_t> rgba(count * 4);
  for (size_t i = 0; i < count; ++i) {
    uint32_t p;
    std::memcpy(&p, data + i * 4, 4);
    // Only depth 32 carries alpha in the top byte; at depth 24 that byte is unused and the pixel
    // is opaque.
    const uint32_t a = alpha ? p >> 24 : 255;
    // An alpha channel's pixels are premultiplied.
    const auto straight = [a](uint32_t c) { return static_cast<uint8_t>(a == 0 ? 0 : std::min<uint32_t>(255, c * 255 / a)); };
    rgba[i * 4] = straight((p >> 16) & 0xFF);
    rgba[i * 4 + 1] = straight((p >> 8) & 0xFF);
    rgba[i * 4 + 2] = straight(p & 0xFF);
    rgba[i * 4 + 3] = static_cast<uint8_t>(a);
  }
  return Image::fromRgba(static_cast<int>(f->width), static_cast<int>(f->height), rgba);
}

std::optional<xcb_window_t> DisplayProbe::parent(xcb_window_t w) {
  Freed<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c_, xcb_query_tree(c_, w), nullptr));
  if (!tree) return std::nullopt;
  return tree->parent;
}

std::vector<xcb_window_t> DisplayProbe::topLevels() {
  std::vector<xcb_window_t> out;
  Freed<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c_, xcb_query_tree(c_, root_), nullptr));
  if (!tree) return out;
  xcb_window_t* children = xcb_query_tree_children(tree.p);
  // The server lists children from bottom to top; walking backwards puts the topmost window first.
  for (int i = xcb_query_tree_children_length(tree.p) - 1; i >= 0; --i) out.push_back(children[i]);
  return out;
}

std::vector<xcb_window_t> DisplayProbe::viewableTopLevels() {
  std::vector<xcb_window_t> out = topLevels();
  std::erase_if(out, [this](xcb_window_t w) { return !viewable(w); });
  return out;
}

xcb_window_t DisplayProbe::findNamed(const std::vector<xcb_window_t>& windows, const std::string& name,
                                     const std::string& type) {
  const xcb_atom_t wanted = atom(type);
  for (xcb_window_t w : windows) {
    if (text(w, "_NET_WM_NAME") != name) continue;
    std::vector<uint32_t> types = cardinals(w, "_NET_WM_WINDOW_TYPE");
    // Only the first type listed is compared, so a window that names the wanted type as a fallback
    // does not match.
    if (!types.empty() && types[0] == wanted) return w;
  }
  return 0;
}

xcb_window_t DisplayProbe::findClient(const std::string& name, const std::string& type) {
  std::vector<uint32_t> clients = cardinals(root_, "_NET_CLIENT_LIST");
  // Without a manager's client list the root's children are searched, topmost first. With one, the
  // clients are found even where the manager has put them inside frames.
  return findNamed(clients.empty() ? topLevels() : std::vector<xcb_window_t>(clients.begin(), clients.end()), name,
                   type);
}

void DisplayProbe::setRootText(const std::string& property, const std::string& value) {
  xcb_change_property(c_, XCB_PROP_MODE_REPLACE, root_, atom(property), XCB_ATOM_STRING, 8,
                      static_cast<uint32_t>(value.size()), value.data());
  sync();
}

void DisplayProbe::configure(xcb_window_t w, int x, int y, unsigned width, unsigned height) {
  uint32_t values[] = {static_cast<uint32_t>(x), static_cast<uint32_t>(y), width, height};
  xcb_configure_window(c_, w,
                       XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH |
                           XCB_CONFIG_WINDOW_HEIGHT,
                       values);
  sync();
}

void DisplayProbe::sendDeleteRequest(xcb_window_t w) {
  xcb_client_message_event_t e{};
  e.response_type = XCB_CLIENT_MESSAGE;
  e.format = 32;
  e.window = w;
  e.type = atom("WM_PROTOCOLS");
  e.data.data32[0] = atom("WM_DELETE_WINDOW");
  e.data.data32[1] = XCB_CURRENT_TIME;
  // An empty event mask delivers the message to the client that created the window, which may then
  // close it in its own way.
  xcb_send_event(c_, 0, w, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&e));
  sync();
}

void DisplayProbe::requestActive(xcb_window_t w) {
  xcb_client_message_event_t e{};
  e.response_type = XCB_CLIENT_MESSAGE;
  e.format = 32;
  e.window = w;
  e.type = atom("_NET_ACTIVE_WINDOW");
  e.data.data32[0] = 2;  // from a pager
  e.data.data32[1] = XCB_CURRENT_TIME;
  // Sent to the root with the substructure masks, so that the window manager receives it and
  // decides on the activation.
  xcb_send_event(c_, 0, root_, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&e));
  sync();
}

void DisplayProbe::moveTo(int x, int y) {
  xcb_test_fake_input(c_, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root_, static_cast<int16_t>(x),
                      static_cast<int16_t>(y), 0);
  sync();
}

void DisplayProbe::click(int x, int y, int button) {
  // Button events carry no position and land where the pointer is, so the move comes first.
  moveTo(x, y);
  press(button);
  release(button);
}

void DisplayProbe::press(int button) {
  xcb_test_fake_input(c_, XCB_BUTTON_PRESS, static_cast<uint8_t>(button), XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
  sync();
}

void DisplayProbe::release(int button) {
  xcb_test_fake_input(c_, XCB_BUTTON_RELEASE, static_cast<uint8_t>(button), XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
  sync();
}

void DisplayProbe::key(uint8_t xKeycode) {
  xcb_test_fake_input(c_, XCB_KEY_PRESS, xKeycode, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
  xcb_test_fake_input(c_, XCB_KEY_RELEASE, xKeycode, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
  sync();
}

void DisplayProbe::keyDown(uint8_t xKeycode) {
  xcb_test_fake_input(c_, XCB_KEY_PRESS, xKeycode, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
  sync();
}

void DisplayProbe::keyUp(uint8_t xKeycode) {
  xcb_test_fake_input(c_, XCB_KEY_RELEASE, xKeycode, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
  sync();
}

void DisplayProbe::chord(const std::vector<uint8_t>& xKeycodes) {
  for (uint8_t k : xKeycodes) xcb_test_fake_input(c_, XCB_KEY_PRESS, k, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
  // Keys are released in reverse order, so a modifier listed first is held until the others are
  // up. Testing before the decrement lets the unsigned index stop after 0.
  for (size_t i = xKeycodes.size(); i-- > 0;)
    xcb_test_fake_input(c_, XCB_KEY_RELEASE, xKeycodes[i], XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
  sync();
}

// The server handles a connection's requests in order, so any reply proves that the earlier ones
// were processed. It does not show that another client has reacted to them; tests have to wait for
// that.
void DisplayProbe::sync() { free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr)); }

}  // namespace gp::x11test
