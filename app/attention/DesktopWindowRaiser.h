#pragma once
// Raises a window of the desktop app through the window elements the desktop
// app watcher caches on the scan queue: the row's window, else the app's
// focused window, else its largest window, whichever first has an element
// that still answers with its own window number. An element that answers
// with another number is stale and evicted. Main thread; the raise itself
// is queued on the jump queue.
#include <sys/types.h>

#include <cstdint>
#include <optional>

namespace gp {

class Accessibility;
class DesktopAppWatcher;
class SerialQueue;
class SystemLog;
class WindowList;

class DesktopWindowRaiser {
 public:
  // Every reference must outlive the raiser.
  struct Parts {
    DesktopAppWatcher& watcher;
    Accessibility& accessibility;
    const WindowList& windows;
    SerialQueue& jumpQueue;
    SystemLog& log;
  };
  explicit DesktopWindowRaiser(Parts parts) : p_(parts) {}

  // True when a valid cached element was found and its raise queued; false
  // leaves the fallback (Space switch, activation) to the caller.
  bool raise(pid_t pid, std::uint32_t wid);
  // The app's largest ordinary window in the window server's list, on screen
  // or not; the first listed wins a tie.
  std::optional<std::uint32_t> largestWindow(pid_t pid) const;

 private:
  Parts p_;
};

}  // namespace gp
