#pragma once
// Virtual time for tests: stands in for the main loop, for serial queues (all
// of them on one timeline, run on the calling thread in a fixed order) and
// for both clocks. Nothing runs until the test calls advance() or
// runUntilIdle(); then everything due runs in time order (ties in the order
// posted), including work that the work posts. Fd sources are polled without
// blocking at each step, so real descriptors such as inotify still work.
//
// The thread that constructs the scheduler is its main thread. Work may be
// posted from any thread; it runs on the thread that advances time. The
// scheduler must outlive the queues and handles it gives out.
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/foundation/Clock.h"
#include "platform/foundation/LoopTimers.h"
#include "platform/foundation/MainLoop.h"
#include "platform/foundation/MainQueue.h"
#include "platform/foundation/TaskQueue.h"

namespace gp {

class ManualSerialQueue;

class ManualScheduler final : public MainLoop, public QueueFactory {
 public:
  struct Options {
    double wallStart = 1'700'000'000.0;  // 2023-11-14 22:13:20 UTC
    double mediaStart = 10'000.0;        // far from 0, like a real monotonic clock
    // A nested run (modal, tracking) returns after this much virtual time
    // even if nothing ended it, so a forgotten stopModal cannot hang a test.
    double nestedRunLimit = 600.0;
  };

  ManualScheduler();
  explicit ManualScheduler(Options options);
  ~ManualScheduler() override;
  ManualScheduler(const ManualScheduler&) = delete;
  ManualScheduler& operator=(const ManualScheduler&) = delete;

  // Virtual time.
  double now() const { return now_.load(); }  // the media clock's reading
  double wallNow() const { return now() + wallOffset_.load(); }
  const WallClock& wallClock() const { return clocks_.wall(); }
  const MediaClock& mediaClock() const { return clocks_.media(); }
  // Moves the wall clock alone, as when the user sets the time; no work runs.
  void setWallTime(double secondsSince1970) { wallOffset_ = secondsSince1970 - now(); }
  // The main loop as a queue.
  SerialQueue& mainQueue() { return mainQueue_; }

  // Runs everything due within `seconds` in time order, then sets the clock
  // to now + seconds.
  void advance(double seconds);
  // Runs everything due now, including what it posts for now; time stands.
  void runUntilIdle();
  // When the next task or timer that may run in the current mode is due.
  std::optional<double> nextDue() const;

  std::size_t pendingMainTasks() const;
  std::size_t pendingQueueTasks() const;  // on the serial queues it made
  std::size_t activeTimers() const { return timers_.activeCount(); }
  std::size_t activeFdSources() const;

  // Called at the start of every nested run, inside it (currentMode() is the
  // nested mode): where a test answers a modal alert.
  void setNestedRunHandler(std::function<void(LoopMode)> handler);

  // MainLoop
  void async(std::function<void()> fn) override;
  void after(double seconds, std::function<void()> fn) override;
  LoopHandle addTimer(double interval, bool repeats, std::function<void()> fn,
                      LoopMode modes = LoopMode::Default) override;
  void setNextFire(const LoopHandle& timer, std::optional<double> seconds) override;
  // Virtual time has no wake-ups to share: timers fire when due, whatever
  // their tolerance.
  void setTolerance(const LoopHandle& timer, double seconds) override;
  LoopHandle addFdSource(int fd, std::function<void()> fn,
                         LoopMode modes = LoopMode::Common) override;
  // Jumps virtual time to whatever is due next until `until` holds, the run is
  // stopped, nothing more can run in `mode`, or the nested-run limit passes.
  void runNested(LoopMode mode, std::function<bool()> until) override;
  void stopNested(LoopMode mode) override;
  void runFor(double seconds) override;
  LoopMode currentMode() const override { return mode_.load(); }
  bool isMainThread() const override { return std::this_thread::get_id() == owner_; }

  // QueueFactory: serial queues on this timeline.
  std::shared_ptr<SerialQueue> makeSerial(std::string label) override;

 private:
  friend class ManualSerialQueue;

  struct QueueTag {
    std::string label;
    std::atomic<bool> alive{true};
  };
  struct Task {
    std::function<void()> fn;
    std::shared_ptr<QueueTag> queue;  // null for the main loop
  };
  struct FdSource {
    int fd;
    LoopMode modes;
    std::function<void()> fn;
    std::shared_ptr<LoopHandle::State> state;
  };
  struct Level {
    LoopMode mode;
    bool stoppable;
    bool stopped = false;
  };
  class Clocks final : public DualClock {
   public:
    explicit Clocks(const ManualScheduler& s) : s_(s) {}
    double wallNow() const override { return s_.wallNow(); }
    double mediaNow() const override { return s_.now(); }

   private:
    const ManualScheduler& s_;
  };

  void post(std::shared_ptr<QueueTag> queue, double seconds, std::function<void()> fn);
  bool runOne(double limit);
  bool pollFds();
  bool runUntil(double limit, const std::function<bool()>& done);
  void runLevel(Level& level, double limit, const std::function<bool()>& until);
  const QueueTag* runningQueue() const { return running_; }

  Options options_;
  const std::thread::id owner_ = std::this_thread::get_id();
  std::atomic<double> now_;
  std::atomic<double> wallOffset_;
  Clocks clocks_{*this};
  MainQueue mainQueue_{*this};

  mutable std::mutex mutex_;  // guards tasks_ and fds_
  std::map<std::pair<double, std::uint64_t>, Task> tasks_;
  std::vector<std::shared_ptr<FdSource>> fds_;
  std::atomic<std::uint64_t> seq_{0};
  LoopTimers timers_{seq_};

  std::vector<Level*> levels_;  // main thread only
  std::atomic<LoopMode> mode_{LoopMode::Default};
  const QueueTag* running_ = nullptr;
  std::function<void(LoopMode)> nestedHandler_;
};

}  // namespace gp
