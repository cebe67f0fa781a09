#pragma once
// The connection to the X server, private to this floor: the display's root
// and visuals, the atoms we use, the extensions we found, and the event
// pump on the main loop. Every X call of the floor goes through here.
#include <xcb/xcb.h>
#include <xcb/xcb_ewmh.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/Expected.h"
#include "platform/foundation/LoopHandle.h"
#include "platform/foundation/WeakPtr.h"
#include "platform/ui/Cursor.h"

namespace gp {
class MainLoop;
}

namespace gp::x11 {

struct Atoms {
  xcb_atom_t wmProtocols = 0;
  xcb_atom_t wmDeleteWindow = 0;
  xcb_atom_t wmTakeFocus = 0;
  xcb_atom_t utf8String = 0;
  xcb_atom_t compoundText = 0;
  xcb_atom_t motifWmHints = 0;
  xcb_atom_t netWmWindowOpacity = 0;
  xcb_atom_t windowLevel = 0;  // _GLIMMERPOD_WINDOW_LEVEL: the level of one of our windows
};

// Frees an xcb reply when it goes out of scope.
struct FreeDeleter {
  void operator()(void* p) const { free(p); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeDeleter>;

class CursorCache;

// What a window is made with: its visual, depth and colormap.
struct WindowVisual {
  xcb_visualid_t id = 0;
  uint8_t depth = 24;
  xcb_colormap_t colormap = 0;
};

class XcbConnection {
 public:
  // `display` empty: the DISPLAY variable. `watchRoot`: hear the root
  // window's property and structure changes and RandR's screen changes; a
  // connection that only asks questions (from any thread) hears nothing.
  static Expected<std::unique_ptr<XcbConnection>> open(const std::string& display, bool watchRoot = true);
  ~XcbConnection();
  XcbConnection(const XcbConnection&) = delete;
  XcbConnection& operator=(const XcbConnection&) = delete;

  xcb_connection_t* c() const { return c_; }
  xcb_screen_t* screen() const { return screen_; }
  xcb_window_t root() const { return screen_->root; }
  int screenNumber() const { return screenNumber_; }
  xcb_ewmh_connection_t* ewmh() { return &ewmh_; }
  const Atoms& atoms() const { return atoms_; }
  xcb_atom_t intern(std::string_view name);

  // The visual windows are made with: 32-bit ARGB where the server has one.
  const WindowVisual& visual() const { return visual_; }
  bool hasAlphaVisual() const { return visual_.depth == 32; }
  // The screen's own visual where it shows our pixels as they are (24-bit
  // TrueColor, a byte a channel in a 32-bit pixel's low bytes); none else.
  const std::optional<WindowVisual>& screenVisual() const { return screenVisual_; }

  bool hasRandr() const { return randrEvent_ != 0; }
  uint8_t randrFirstEvent() const { return randrEvent_; }
  bool hasShape() const { return hasShape_; }
  bool hasShm() const { return shmEvent_ != 0; }
  uint8_t shmFirstEvent() const { return shmEvent_; }
  // Bytes one request may carry (images go in strips below this).
  uint32_t maxRequestBytes() const { return maxRequestBytes_; }
  // The pointer shape of that kind, loaded on first use and kept.
  xcb_cursor_t cursor(CursorKind kind);
  // Whether a window manager that speaks EWMH runs.
  bool hasWindowManager();

  // The newest server time seen in an event, for focus requests.
  xcb_timestamp_t lastTime() const { return lastTime_; }
  void noteTime(xcb_timestamp_t t) {
    if (t) lastTime_ = t;
  }

  // Every event goes to the handler, on the main loop.
  using Handler = std::function<void(const xcb_generic_event_t&)>;
  void setHandler(Handler handler) { handler_ = std::move(handler); }
  // Once the connection broke (the server went away).
  void setOnLost(std::function<void()> fn) { onLost_ = std::move(fn); }
  void attach(MainLoop& loop);
  // Handles every event the connection holds, after one read of what the
  // server sent (the loop wakes again while more waits), or, `toTheEnd`,
  // after reading until nothing more has come. Called from inside a handler
  // (a tray click reads its press first), it does nothing: what came waits
  // for the handling under way, in order.
  void drain(bool toTheEnd = false);
  // A reply was waited for: events read meanwhile wait in the queue, not on
  // the descriptor, so they are handled on the next turn.
  void scheduleDrain();
  void flush() { xcb_flush(c_); }
  bool broken() const { return xcb_connection_has_error(c_) != 0; }

 private:
  XcbConnection() = default;
  void handle(xcb_generic_event_t* e);
  // Reads and handles, also inside a handler: the loop calls this only at
  // its own turns, so a handler on the stack means a loop nested in it.
  void handleEvents(bool toTheEnd);

  xcb_connection_t* c_ = nullptr;
  xcb_screen_t* screen_ = nullptr;
  int screenNumber_ = 0;
  xcb_ewmh_connection_t ewmh_{};
  bool ewmhReady_ = false;
  Atoms atoms_;
  WindowVisual visual_;
  std::optional<WindowVisual> screenVisual_;
  uint8_t randrEvent_ = 0;
  bool hasShape_ = false;
  uint8_t shmEvent_ = 0;
  uint32_t maxRequestBytes_ = 256 * 1024;
  xcb_timestamp_t lastTime_ = XCB_CURRENT_TIME;

  MainLoop* loop_ = nullptr;
  LoopHandle source_;
  bool drainPosted_ = false;
  int draining_ = 0;  // handlers on the stack
  Handler handler_;
  std::function<void()> onLost_;
  std::unique_ptr<CursorCache> cursors_;
  WeakPtrFactory<XcbConnection> weak_{this};  // last: dies before the members its callbacks use
};

}  // namespace gp::x11
