#pragma once
// Finds the editors' windows on the scan queue. The window list is cheap and
// read at every scan; the accessibility interface is slow and is asked only
// when the set of live editor windows changed, when a full scan was forced
// (an application was activated or the Space changed), or when the last full
// scan is at least 10 s old. An editor whose windows accessibility cannot
// read (a desktop without it) is described by the window list's titles,
// read at the same moments. Where the list titles a window exactly as the
// tree does, the list's number is taken for it.
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <set>
#include <vector>

#include "app/core/desktop/ScannedWindow.h"

namespace gp {

class Accessibility;
class WallClock;
class WindowList;
class Workspace;
struct WindowInfo;

class EditorWindowScanner {
 public:
  static constexpr double kFullScanInterval = 10;
  static constexpr double kMessagingTimeout = 0.3;

  struct Result {
    std::vector<ScannedWindow> seen;  // empty when accessibility was not asked
    std::set<std::uint32_t> live;     // every live editor window
  };

  // The services must outlive the scanner.
  EditorWindowScanner(const WindowList& windows, const Workspace& workspace,
                      Accessibility& accessibility, const WallClock& clock);

  // Forces the next scan to ask accessibility. Any thread.
  void requestForceScan();
  // Reads and clears the force flag. Any thread.
  bool takeForceScan();

  // The scan itself. Scan queue only (one caller at a time).
  Result scan();

  // Whether a scan that found `live` asks accessibility; remembers `live`
  // and, when it says yes, the time. Scan queue only.
  bool decide(const std::set<std::uint32_t>& live, bool forced, double now);

 private:
  struct Editor {
    EditorApp app;
    int pid;
  };
  std::vector<Editor> runningEditors() const;
  // Through accessibility; an editor it gives no window of takes the titles
  // of its windows in `listed` (the live ones, from the window list).
  std::vector<ScannedWindow> readWindows(const std::vector<Editor>& editors,
                                         const std::vector<WindowInfo>& listed) const;
  // The number of the one window of `pid` the list titles `title`; none
  // when no window or more than one has that title.
  static std::optional<std::uint32_t> listedNumber(const std::vector<WindowInfo>& listed, int pid,
                                                  const std::string& title);

  const WindowList& windows_;
  const Workspace& workspace_;
  Accessibility& accessibility_;
  const WallClock& clock_;

  std::mutex forceMutex_;
  bool pendingForce_ = true;  // the first scan always asks accessibility

  std::set<std::uint32_t> liveWindowIds_;
  double lastFullScan_ = 0;
};

}  // namespace gp
