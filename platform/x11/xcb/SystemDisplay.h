#pragma once
// The desktop services' own connection to the display, for questions and
// requests about every client's windows (the window list, desktops, the
// front application, raising, idle time). It selects no events, so any
// thread may use it (xcb serialises the connection); errors of requests
// sent without a check are dropped after each call. Private to this floor.
#include <sys/types.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <optional>
#include <vector>

#include "platform/system/Subscription.h"
#include "platform/system/TurnReading.h"
#include "platform/x11/X11WindowRecords.h"
#include "platform/x11/xcb/XcbConnection.h"

namespace gp {
class ProcessTable;
}

namespace gp::x11 {

class SystemDisplay {
 public:
  // The table names windows' owners; it must outlive the display.
  static Expected<std::shared_ptr<SystemDisplay>> open(const std::string& display, double scale,
                                                       const ProcessTable& processes);

  XcbConnection& x() { return *x_; }
  const ProcessTable& processes() const { return processes_; }
  // Root pixels and points, read once and again after invalidate().
  X11Geometry geometry();
  void invalidateGeometry();

  // Every window the list knows, front to back: the viewable
  // override-redirect windows (top first), then the manager's clients in
  // its stacking order (top first), or without a manager the mapped
  // top-level windows. `currentDesktop`, when given, receives the desktop
  // shown, read in the same round. In a turn opened by shareWindowReads()
  // on this thread, the turn's first reading.
  std::vector<X11WindowRecord> readWindows(std::optional<uint32_t>* currentDesktop = nullptr);
  // Until the token goes, readWindows() on this thread reads the display
  // once and answers every later call with that reading (TurnReading); a
  // raise or another desktop asked for here drops it.
  [[nodiscard]] Subscription shareWindowReads() { return windowReads_.share(); }
  // The times readWindows() read the display so far, for tests and benchmarks.
  std::int64_t windowReadings() const { return windowReads_.readings(); }
  // One window as readWindows would list it, in a single round trip; none
  // when the list would not hold it (gone, withdrawn, not a top-level one).
  std::optional<X11WindowRecord> readWindow(xcb_window_t window, std::optional<uint32_t>* currentDesktop = nullptr);
  std::optional<uint32_t> currentDesktop();
  uint32_t desktopCount();
  // The manager's active window; XCB_NONE when there is none.
  xcb_window_t activeWindow();
  std::optional<pid_t> pidOf(xcb_window_t window);

  // Asks the manager to make the window active (as a pager would, which
  // managers honour without a user time) or, without a manager, raises and
  // focuses it.
  void requestActive(xcb_window_t window);
  void requestDesktop(uint32_t index);
  // Drops what arrived for nobody (errors of unchecked requests).
  void discardQueued();

 private:
  struct WindowsReading {
    std::vector<X11WindowRecord> records;
    std::optional<uint32_t> currentDesktop;
  };
  WindowsReading readWindowsNow();
  struct PendingWindow;  // the requests about one window, sent, their replies not yet read
  PendingWindow askAbout(xcb_window_t window, bool overrideRedirect);
  // The record from the replies; none when the window went meanwhile or is
  // an override-redirect helper parked off the screen. `names` keeps the
  // owners' names read so far.
  std::optional<X11WindowRecord> recordOf(PendingWindow& pending, std::map<pid_t, std::string>& names);

  SystemDisplay(std::unique_ptr<XcbConnection> x, double scale, const ProcessTable& processes)
      : x_(std::move(x)), scale_(scale), processes_(processes) {}

  std::unique_ptr<XcbConnection> x_;
  double scale_;
  const ProcessTable& processes_;
  std::mutex mu_;
  std::optional<X11Geometry> geometry_;
  TurnReading<WindowsReading> windowReads_;
};

}  // namespace gp::x11
