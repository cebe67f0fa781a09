#pragma once
// Watches the windows of the Claude desktop app through its accessibility
// tree, since that app writes no hook files: per window whether a reply is
// being generated ("working"), whether one finished since the user last looked
// ("done", a latch) or nothing goes on ("idle"), its title, whether it shows
// the design surface, and the model in its model pop-up.
//
// desktopStatus() runs on the scan queue, once per scan; all its state is
// touched only there. The one exception is the cache of window elements and
// the focused window, which the jump code reads on the main thread: that is
// guarded by the desktopAXLock handed in, held only for the map update and
// never across a call into another process.
#include <sys/types.h>

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/core/desktop/DesktopTreeDump.h"
#include "app/core/desktop/DesktopTreeSearch.h"
#include "app/core/desktop/DesktopWindow.h"
#include "platform/system/AXElement.h"

namespace gp {

class Accessibility;
class Lock;
class WallClock;
class WindowList;
class Workspace;

class DesktopAppWatcher {
 public:
  static constexpr const char* kDesktopId = "claude-desktop";
  static constexpr double kProbeInterval = 2.0;     // whole probe, seconds
  static constexpr double kModelInterval = 30.0;    // model search per window
  static constexpr double kMessagingTimeout = 0.3;  // per accessibility call

  // Every service must outlive the watcher. `desktopAXLock` is shared with the
  // jump code; `dataDir` holds the tree-dump request and the dumps.
  struct Services {
    const Workspace& workspace;
    Accessibility& accessibility;
    const WindowList& windowList;
    const WallClock& clock;
    Lock& desktopAXLock;
  };

  DesktopAppWatcher(Services services, std::string dataDir);

  // Scan queue. None while the desktop app does not run or nothing has been
  // learnt yet (no permission, say); otherwise its pid and its windows in
  // the app's own order. At most one full probe per kProbeInterval.
  std::optional<DesktopSnapshot> desktopStatus();

  // The window numbers the window server lists for `pid` on layer 0, on
  // screen or not.
  std::set<std::uint32_t> liveWindowIDs(pid_t pid) const;

  // For the jump code, on any thread; each takes desktopAXLock.
  std::optional<AXElement> cachedWindow(std::uint32_t wid) const;
  std::map<std::uint32_t, AXElement> cachedWindows() const;
  std::optional<std::uint32_t> focusedWindow() const;
  // Drops an element found stale, so the next jump does not try it again.
  void evictCachedWindow(std::uint32_t wid);

 private:
  using Usable = std::vector<std::pair<std::uint32_t, AXElement>>;

  Usable usableWindows(const std::vector<AXElement>& windows) const;
  void cacheWindows(const Usable& windows, std::optional<std::uint32_t> focused, pid_t pid);
  void forgetWindows();  // every per-window map and the design set
  void pruneTo(const std::set<std::uint32_t>& live);
  DesktopWindow probeWindow(const AXElement& window, std::uint32_t wid, bool userLooksAt, double now);
  std::string modelOf(const AXElement& window, std::uint32_t wid, double now);

  Services s_;
  DesktopTreeSearch search_;
  DesktopTreeDump dump_;

  // Scan queue only.
  double probeAt_ = 0;
  std::optional<DesktopSnapshot> cache_;
  std::map<std::uint32_t, bool> wasWorking_;
  std::map<std::uint32_t, bool> doneLatched_;
  std::set<std::uint32_t> designWids_;
  std::map<std::uint32_t, std::string> modelByWid_;
  std::map<std::uint32_t, double> modelAt_;

  // Under desktopAXLock.
  std::map<std::uint32_t, AXElement> axCache_;
  std::optional<std::uint32_t> focusedWid_;
};

}  // namespace gp
