#pragma once
// What the app uses of its main thread: posted work, timers, fd sources and
// nested runs in the tracking and modal modes. RunLoop is the real one,
// ManualScheduler the virtual-time stand-in for tests.
#include <functional>
#include <optional>

#include "platform/foundation/LoopHandle.h"
#include "platform/foundation/LoopMode.h"

namespace gp {

class MainLoop {
 public:
  virtual ~MainLoop() = default;

  // Runs fn on the main thread in every mode, after work posted before it.
  // Safe from any thread.
  virtual void async(std::function<void()> fn) = 0;
  // Runs fn on the main thread once `seconds` have passed. Any thread.
  virtual void after(double seconds, std::function<void()> fn) = 0;

  // A timer firing `interval` seconds from now, and then every interval when
  // `repeats` (a late timer fires once and keeps its phase; it never bursts).
  // It fires only while the loop runs in one of `modes`. Any thread.
  virtual LoopHandle addTimer(double interval, bool repeats, std::function<void()> fn,
                              LoopMode modes = LoopMode::Default) = 0;

  // Sets when `timer` (made by addTimer of this loop) fires next: `seconds`
  // from now, or, with none, not until it is set again; it stays registered
  // either way. A repeating timer goes on at its interval from that fire,
  // unless it is set again meanwhile. A one-shot that already fired is done
  // and stays so. For a wake-up that comes back often at varying times (a
  // frame clock): one registration set again and again, where a fresh
  // `after` each time would take a callback from the heap. Any thread.
  virtual void setNextFire(const LoopHandle& timer, std::optional<double> seconds) = 0;
  // Lets `timer` fire up to `seconds` after it is due, so that it shares a
  // wake-up of the loop with whatever comes meanwhile (the next frame)
  // instead of waking the loop on its own. It never fires early. A timer
  // that keeps a rhythm nobody measures (a tray icon's spinner) wants one.
  virtual void setTolerance(const LoopHandle& timer, double seconds) = 0;

  // Calls fn on the main thread whenever fd is readable (level-triggered: fn
  // must read what is there, and invalidate the handle at end of file). The
  // loop neither owns nor closes fd. Returns an invalid handle for a bad fd.
  virtual LoopHandle addFdSource(int fd, std::function<void()> fn,
                                 LoopMode modes = LoopMode::Common) = 0;

  // Runs a nested loop in `mode` on the main thread until `until` returns true
  // (checked after each task, timer or source callback) or stopNested(mode) ends it.
  virtual void runNested(LoopMode mode, std::function<bool()> until) = 0;
  // Ends the innermost nested run in `mode`. From another thread it is posted.
  virtual void stopNested(LoopMode mode) = 0;
  // Runs the loop in the default mode for `seconds`, then returns. Main thread.
  virtual void runFor(double seconds) = 0;

  // The mode of the innermost run (Default when the loop is not running).
  virtual LoopMode currentMode() const = 0;
  virtual bool isMainThread() const = 0;

  void runModal(std::function<bool()> until = {}) { runNested(LoopMode::Modal, std::move(until)); }
  void stopModal() { stopNested(LoopMode::Modal); }
};

}  // namespace gp
