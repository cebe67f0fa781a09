#pragma once
// The window server's list of windows, front to back: every window of every
// application with its number, owner, layer, bounds and transparency, and
// where the desktop says so, when it changed. Safe to call from any thread;
// change notices come on the main loop.
#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/system/ScreenGeometry.h"
#include "platform/system/Subscription.h"

namespace gp {

struct WindowInfo {
  std::uint32_t number = 0;
  pid_t ownerPid = 0;
  std::string ownerName;
  int layer = 0;      // 0 for ordinary application windows; higher layers lie above
  ScreenRect bounds;  // top-left origin, y downwards
  double alpha = 1.0;
  std::string name;  // the window's title, when the owner shares it
  bool onScreen = false;
  bool fullScreen = false;  // the window manager shows it full screen

  bool operator==(const WindowInfo&) const = default;
};

class WindowList {
 public:
  enum class Option {
    All,  // on screen or not (minimised, other Spaces, hidden)
    OnScreenOnly,
    OnScreenOnlyExcludingDesktop,  // also without the desktop picture and icons
  };

  virtual ~WindowList() = default;

  // Front to back: higher layers first, then the order on screen. Empty when
  // the window server cannot be asked.
  virtual std::vector<WindowInfo> windows(Option option) const = 0;

  // The window with this number as windows(Option::All) gives it; none when
  // the list has no such window. For whoever follows one window: a desktop
  // that can ask about one window alone does, for far less than the list.
  virtual std::optional<WindowInfo> window(std::uint32_t number) const {
    for (WindowInfo& w : windows(Option::All))
      if (w.number == number) return std::move(w);
    return std::nullopt;
  }

  // Opens a turn of reads on the calling thread, until the token is
  // dropped: windows() on this thread, and the workspace's questions the
  // desktop answers from the same list (running and front applications),
  // answer from one reading of the list, taken at the first of them. For
  // work that asks several times in one go and wants one answer: a scan, a
  // publish. Reads on other threads read as before, and a raise or another
  // desktop asked for through the services is seen by the turn's next read
  // (TurnReading.h). Where a read is cheap the token is inactive and nothing
  // is shared.
  [[nodiscard]] virtual Subscription shareReads() const { return {}; }

  // Calls `fn` on the main loop after the list (or the screens it lies on)
  // may have changed: a window opened, closed, moved, restacked, minimised or
  // shown full screen, another desktop shown. Several changes close together
  // may come as one call. Until the subscription ends. An inactive
  // subscription says this desktop tells no changes: whoever must follow the
  // list reads it again from time to time.
  [[nodiscard]] virtual Subscription watchChanges(std::function<void()> fn) const {
    (void)fn;
    return {};
  }
};

}  // namespace gp
