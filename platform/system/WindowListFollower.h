#pragma once
// Reads of a window list as it changes, for whoever follows it: when the
// desktop tells a change, `read` runs at once and once more `period` later
// (a desktop tells one change in steps, a window going full screen is
// restacked, moved, then its state is set, and the first read may see only
// some of them), and no more often than that while changes go on; nothing
// runs while nothing changes. Where the list tells no changes, `read` runs
// every period instead. Main thread; `read` may stop the follower.
#include <functional>

#include "platform/foundation/LoopHandle.h"
#include "platform/foundation/WeakPtr.h"
#include "platform/system/Subscription.h"

namespace gp {

class MainLoop;
class WindowList;

class WindowListFollower {
 public:
  // The loop and the list must outlive the follower.
  WindowListFollower(MainLoop& loop, const WindowList& windows, double period, std::function<void()> read)
      : loop_(loop), windows_(windows), period_(period), read_(std::move(read)) {}
  ~WindowListFollower() { stop(); }
  WindowListFollower(const WindowListFollower&) = delete;
  WindowListFollower& operator=(const WindowListFollower&) = delete;

  // Follows the list unless it does already; reads nothing yet.
  void start();
  void stop();
  bool running() const { return changes_.isActive() || timer_.isValid(); }
  // What the reader looks for changed (not the list): read as after a
  // change; the poll reaches it on its next turn.
  void readSoon();

 private:
  void changed();
  void readAndPause();
  void paused();

  MainLoop& loop_;
  const WindowList& windows_;
  double period_;
  std::function<void()> read_;
  Subscription changes_;  // active while the desktop tells its changes
  LoopHandle timer_;      // the poll without change notices, else the pause after a read
  bool changedInPause_ = false;  // read again when the pause ends
  WeakPtrFactory<WindowListFollower> weak_{this};  // last: dies first
};

}  // namespace gp
