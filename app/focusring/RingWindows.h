#pragma once
// Where the window of a window ring is: the wait asks once for the window to
// ring, the follow loop asks every tick where it is now. Two ways of finding
// it: through the application's accessibility tree (its focused window, or
// the window with a given id), and from the window server's list alone (the
// window showing the session's terminal, or the application's front window),
// for a desktop whose terminals have no accessibility tree. Rectangles are in
// accessibility coordinates (top-left origin, y downwards). Ring queue only.
#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/system/ScreenGeometry.h"

namespace gp {

class PaneLocator;
class WindowList;

// What a window ring was armed for.
struct RingWindowTarget {
  pid_t app = 0;                           // the application that shows it
  std::optional<std::uint32_t> windowId;   // a window of it; none: its front or focused one
  std::string terminal;                    // the session's terminal ("pts3"); empty: unknown
};

// A window found.
struct RingWindow {
  ScreenRect axRect;
  pid_t app = 0;  // the process that owns it
  // Its number in the window list; 0 when not known (the ring then looks its
  // anchor up by the rectangle).
  std::uint32_t number = 0;
};

class RingWindows {
 public:
  virtual ~RingWindows() = default;
  // The window to ring, if it can be found now.
  virtual std::optional<RingWindow> find(const RingWindowTarget& target) const = 0;
  // Where the ringed window (as find() returned it) is now; none: no move.
  virtual std::optional<ScreenRect> follow(const RingWindow& ringed) const = 0;
  // Whether follow() reads the window list alone for a window known by its
  // number: then the ring looks again only when the list tells a change.
  virtual bool followsWindowList() const { return false; }
};

// Through the accessibility tree: the window with the target's id, else the
// application's focused window; followed as the application's focused window.
class AccessibilityRingWindows final : public RingWindows {
 public:
  // The locator must outlive this object.
  explicit AccessibilityRingWindows(const PaneLocator& locator) : locator_(locator) {}
  std::optional<RingWindow> find(const RingWindowTarget& target) const override;
  std::optional<ScreenRect> follow(const RingWindow& ringed) const override;

 private:
  const PaneLocator& locator_;
};

// From the window list: the window showing the target's terminal (as the
// lookup finds it; none when it finds none), else the window with the
// target's id, else the application's front ordinary window, preferring one
// on screen; followed by its number, that window alone read.
class WindowListRingWindows final : public RingWindows {
 public:
  // The number of the window showing a terminal, 0 when none does. Called on
  // the ring queue; it may block for as long as the lookup takes.
  using TerminalLookup = std::function<std::uint32_t(const std::string& terminal)>;

  // The list must outlive this object.
  WindowListRingWindows(const WindowList& windows, TerminalLookup terminalWindow)
      : windows_(windows), terminalWindow_(std::move(terminalWindow)) {}
  std::optional<RingWindow> find(const RingWindowTarget& target) const override;
  std::optional<ScreenRect> follow(const RingWindow& ringed) const override;
  bool followsWindowList() const override { return true; }

 private:
  const WindowList& windows_;
  TerminalLookup terminalWindow_;
};

}  // namespace gp
