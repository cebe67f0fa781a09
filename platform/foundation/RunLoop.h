#pragma once
// The real main loop on Linux: epoll for fd sources, an eventfd to wake it
// when work is posted from another thread, timers read from a media clock.
// The thread that constructs it is the main thread.
#include <memory>

#include "platform/foundation/Clock.h"
#include "platform/foundation/MainLoop.h"

namespace gp {

class RunLoop final : public MainLoop {
 public:
  // The clock must outlive the loop.
  explicit RunLoop(const MediaClock& clock);
  // Drops work not yet run (a pending syncOnMain is refused). Not while running.
  ~RunLoop() override;
  RunLoop(const RunLoop&) = delete;
  RunLoop& operator=(const RunLoop&) = delete;

  // Runs in the default mode until stop(). Main thread only.
  void run();
  // Makes every active run return. Any thread; a stop requested while the
  // loop is not running ends the next run() at once.
  void stop();
  bool isRunning() const;
  // Posted work not yet run, delayed work included.
  std::size_t pendingTasks() const;
  // Drops the posted work not yet run, delayed work included (a pending
  // syncOnMain is refused), as the destructor does. For a program's end:
  // what other threads posted while the loop stood still lets go of what it
  // holds while that still stands. Not while running.
  void discardPendingWork();

  void async(std::function<void()> fn) override;
  void after(double seconds, std::function<void()> fn) override;
  LoopHandle addTimer(double interval, bool repeats, std::function<void()> fn,
                      LoopMode modes = LoopMode::Default) override;
  void setNextFire(const LoopHandle& timer, std::optional<double> seconds) override;
  void setTolerance(const LoopHandle& timer, double seconds) override;
  LoopHandle addFdSource(int fd, std::function<void()> fn,
                         LoopMode modes = LoopMode::Common) override;
  void runNested(LoopMode mode, std::function<bool()> until) override;
  void stopNested(LoopMode mode) override;
  void runFor(double seconds) override;
  LoopMode currentMode() const override;
  bool isMainThread() const override;

 private:
  struct Impl;
  std::shared_ptr<Impl> impl_;
};

}  // namespace gp
