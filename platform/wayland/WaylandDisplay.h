#pragma once
// Our connection to the Wayland compositor, driven by the main loop: the
// display's descriptor is a loop source, so the loop never waits on the
// compositor. The globals it offers arrive as events; once the first list is
// complete, onGlobalsKnown runs. Main thread only. We draw no surfaces here:
// our windows stay on Xwayland; this connection is for the compositor's
// desktop services (idle time).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Expected.h"
#include "platform/foundation/LoopHandle.h"

struct wl_display;
struct wl_registry;
struct wl_interface;

namespace gp {
class MainLoop;
}

namespace gp::wayland {

struct WaylandGlobal {
  std::uint32_t name = 0;
  std::string interface;
  std::uint32_t version = 0;
};

class WaylandDisplay {
 public:
  // `socket` empty: WAYLAND_DISPLAY. Fails when nothing answers there.
  static Expected<std::unique_ptr<WaylandDisplay>> connect(MainLoop& loop, const std::string& socket);
  ~WaylandDisplay();
  WaylandDisplay(const WaylandDisplay&) = delete;
  WaylandDisplay& operator=(const WaylandDisplay&) = delete;

  // Runs once, on the main loop, when the first list of globals is in.
  void onGlobalsKnown(std::function<void()> fn);
  bool globalsKnown() const { return globalsKnown_; }
  const std::vector<WaylandGlobal>& globals() const { return globals_; }
  // Binds the first global of that interface at no more than `version`;
  // null when the compositor offers none.
  void* bind(const wl_interface* interface, std::uint32_t version) const;

  // Sends what is queued; call after making requests.
  void flush();
  // The connection broke (the compositor went away or sent an error).
  bool broken() const { return broken_; }
  wl_display* display() const { return display_; }

 private:
  WaylandDisplay(MainLoop& loop, wl_display* display);
  void pump();
  static void handleGlobal(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                           std::uint32_t version);
  static void handleGlobalRemove(void* data, wl_registry* registry, std::uint32_t name);

  MainLoop& loop_;
  wl_display* display_;
  wl_registry* registry_ = nullptr;
  LoopHandle source_;
  std::vector<WaylandGlobal> globals_;
  bool globalsKnown_ = false;
  bool broken_ = false;
  std::function<void()> onGlobalsKnown_;
};

}  // namespace gp::wayland
