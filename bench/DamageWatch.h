#pragma once
// What another client draws into its windows, seen from outside through the
// X server's DAMAGE extension: every rectangle the server paints into a
// watched window (a put picture, an exposure's background) comes back as an
// event, with the server's time in milliseconds. The pixels a second and the
// frames a second (the distinct milliseconds with damage) of each window are
// what a floor client must draw to draw as much. Spoken by hand over XCB:
// the machine has no xcb-damage library, and the protocol is small.
#include <sys/uio.h>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>

#include <cstdint>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace gp::bench {

class DamageWatch {
 public:
  explicit DamageWatch(const std::string& display) : c_(xcb_connect(display.c_str(), nullptr)) {
    if (xcb_connection_has_error(c_)) return;
    const xcb_query_extension_reply_t* ext = xcb_get_extension_data(c_, &extension());
    if (!ext || !ext->present) return;
    firstEvent_ = ext->first_event;
    // The server refuses every other request before the client says its version.
    struct {
      uint8_t major, minor;
      uint16_t length;
      uint32_t clientMajor, clientMinor;
    } ask{0, 0, 0, 1, 1};
    iovec parts[4] = {};
    parts[2] = {&ask, sizeof ask};
    const xcb_protocol_request_t request{1, &extension(), 0 /* QueryVersion */, 0};
    const unsigned sequence = xcb_send_request(c_, XCB_REQUEST_CHECKED, parts + 2, &request);
    xcb_generic_error_t* error = nullptr;
    void* reply = xcb_wait_for_reply(c_, sequence, &error);
    std::free(error);
    ok_ = reply != nullptr;
    std::free(reply);
  }
  ~DamageWatch() { xcb_disconnect(c_); }
  DamageWatch(const DamageWatch&) = delete;
  DamageWatch& operator=(const DamageWatch&) = delete;

  bool ok() const { return ok_; }

  // Reports every rectangle drawn into `window` from now on (once a window).
  void watch(xcb_window_t window) {
    if (!ok_ || watched_.count(window)) return;
    struct {
      uint8_t major, minor;
      uint16_t length;
      uint32_t damage, drawable;
      uint8_t level, pad[3];
    } create{0, 0, 0, xcb_generate_id(c_), window, 0 /* RawRectangles */, {}};
    iovec parts[4] = {};
    parts[2] = {&create, sizeof create};
    const xcb_protocol_request_t request{1, &extension(), 1 /* Create */, 1};
    xcb_send_request(c_, 0, parts + 2, &request);
    xcb_flush(c_);
    watched_[window] = {};
    damages_.push_back(create.damage);
  }

  // Stops reporting: every damage object goes, so the server no longer
  // tracks what is drawn nor sends an event a rectangle (a cost of its
  // own, in the watched windows' server). The figures go too: read them
  // first.
  void unwatchAll() {
    for (uint32_t damage : damages_) {
      struct {
        uint8_t major, minor;
        uint16_t length;
        uint32_t damage;
      } destroy{0, 0, 0, damage};
      iovec parts[4] = {};
      parts[2] = {&destroy, sizeof destroy};
      const xcb_protocol_request_t request{1, &extension(), 2 /* Destroy */, 1};
      xcb_send_request(c_, 0, parts + 2, &request);
    }
    damages_.clear();
    drain();
    watched_.clear();
  }

  // Per window: pixels drawn and the distinct milliseconds they were drawn in.
  struct Drawn {
    double pixels = 0;
    double events = 0;  // rectangles reported
    std::set<uint32_t> times;
  };
  // Reads what came so far; `reset` starts the counts again.
  void drain() {
    roundTrip();
    while (xcb_generic_event_t* e = xcb_poll_for_event(c_)) {
      if ((e->response_type & 0x7f) == firstEvent_) {
        const auto* d = reinterpret_cast<const NotifyEvent*>(e);
        if (auto it = watched_.find(d->drawable); it != watched_.end()) {
          it->second.pixels += double(d->width) * double(d->height);
          ++it->second.events;
          it->second.times.insert(d->timestamp);
        }
      }
      std::free(e);
    }
  }
  void reset() {
    drain();
    for (auto& [window, drawn] : watched_) drawn = {};
  }
  const Drawn& drawn(xcb_window_t window) { return watched_[window]; }

 private:
  struct NotifyEvent {
    uint8_t responseType, level;
    uint16_t sequence;
    uint32_t drawable, damage, timestamp;
    int16_t x, y;
    uint16_t width, height;
    int16_t geometryX, geometryY;
    uint16_t geometryWidth, geometryHeight;
  };
  static xcb_extension_t& extension() {
    static xcb_extension_t damage{"DAMAGE", 0};
    return damage;
  }
  // A round trip: every event the server sent before it is in.
  void roundTrip() { std::free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr)); }

  xcb_connection_t* c_;
  uint8_t firstEvent_ = 0;
  bool ok_ = false;
  std::map<xcb_window_t, Drawn> watched_;
  std::vector<uint32_t> damages_;  // the damage objects made, to destroy
};

}  // namespace gp::bench
