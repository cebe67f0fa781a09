/*
 * Runs tasks, timers and fd callbacks against a clock that moves only when told to. post files
 * each task under its due time and a sequence number from the counter the timers also use;
 * runUntil then repeats one cycle: run what is due now, poll descriptors, and jump the clock to
 * the next due time within the limit. advance, runUntilIdle, runNested and runFor all end in that
 * cycle with different limits and stop tests. Callbacks run with mutex_ released, so they may
 * post, add sources or start nested runs.
 */
#include "platform/foundation/ManualScheduler.h"

#include <fcntl.h>
#include <poll.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace gp {

namespace {
constexpr double kEps = LoopTimers::kEpsilon;
// Polls in a row that found only fd work: an fd callback that never reads its
// descriptor would otherwise spin the test for ever.
constexpr int kMaxFdOnlyRounds = 10000;

double clampDelay(double seconds) {
  // Written this way round so that NaN, which fails the comparison, gives 0 just as a negative
  // delay does.
  if (!(seconds > 0)) return 0;
  return std::min(seconds, 1e9);
}
}  // namespace

// A serial queue on the scheduler's timeline. Serial by construction: all
// work on the timeline runs on one thread, one task at a time.
class ManualSerialQueue final : public SerialQueue {
 public:
  ManualSerialQueue(ManualScheduler& s, std::shared_ptr<ManualScheduler::QueueTag> tag)
      : sched_(s), tag_(std::move(tag)) {}
  ~ManualSerialQueue() override { tag_->alive = false; }  // pending work is dropped

  void async(std::function<void()> fn) override { sched_.post(tag_, 0, std::move(fn)); }
  void after(double seconds, std::function<void()> fn) override {
    sched_.post(tag_, seconds, std::move(fn));
  }
  const std::string& label() const override { return tag_->label; }
  // runOne points runningQueue at the tag of the task it is running, so this holds only inside
  // this queue's own work.
  bool isCurrent() const override { return sched_.runningQueue() == tag_.get(); }

 private:
  ManualScheduler& sched_;
  std::shared_ptr<ManualScheduler::QueueTag> tag_;
};

ManualScheduler::ManualScheduler() : ManualScheduler(Options{}) {}

ManualScheduler::ManualScheduler(Options options)
    : options_(options), now_(options.mediaStart), wallOffset_(options.wallStart - options.mediaStart) {}

ManualScheduler::~ManualScheduler() {
  std::map<std::pair<double, std::uint64_t>, Task> tasks;
  std::vector<std::shared_ptr<FdSource>> fds;
  {
    std::lock_guard lock(mutex_);
    tasks.swap(tasks_);
    fds.swap(fds_);
  }
  for (auto& s : fds) s->state->valid = false;
  timers_.clear();
  // Dropped work dies here, outside the lock; a waiting syncOnMain is refused.
}

void ManualScheduler::post(std::shared_ptr<QueueTag> queue, double seconds, std::function<void()> fn) {
  std::lock_guard lock(mutex_);
  // The map sorts by time, then number: two tasks posted at 100 with no delay become, say, (100,
  // 7) and (100, 8) and run in that order.
  tasks_.emplace(std::make_pair(now() + clampDelay(seconds), ++seq_), Task{std::move(fn), std::move(queue)});
}

void ManualScheduler::async(std::function<void()> fn) { post(nullptr, 0, std::move(fn)); }

void ManualScheduler::after(double seconds, std::function<void()> fn) {
  post(nullptr, seconds, std::move(fn));
}

LoopHandle ManualScheduler::addTimer(double interval, bool repeats, std::function<void()> fn,
                                     LoopMode modes) {
  return timers_.add(now(), interval, repeats, std::move(fn), modes);
}

void ManualScheduler::setNextFire(const LoopHandle& timer, std::optional<double> seconds) {
  timers_.setNext(timer, now(), seconds);
}

void ManualScheduler::setTolerance(const LoopHandle& timer, double seconds) {
  timers_.setTolerance(timer, seconds);
}

LoopHandle ManualScheduler::addFdSource(int fd, std::function<void()> fn, LoopMode modes) {
  if (fd < 0 || fcntl(fd, F_GETFD) == -1) return {};
  auto s = std::make_shared<FdSource>(FdSource{fd, modes, std::move(fn), std::make_shared<LoopHandle::State>()});
  LoopHandle handle(s->state);
  std::lock_guard lock(mutex_);
  fds_.push_back(std::move(s));
  return handle;
}

std::shared_ptr<SerialQueue> ManualScheduler::makeSerial(std::string label) {
  // The tag is shared by the queue and its waiting tasks, so runOne can still read alive after the
  // queue is gone.
  auto tag = std::make_shared<QueueTag>();
  tag->label = std::move(label);
  return std::make_shared<ManualSerialQueue>(*this, std::move(tag));
}

void ManualScheduler::setNestedRunHandler(std::function<void(LoopMode)> handler) {
  nestedHandler_ = std::move(handler);
}

std::optional<double> ManualScheduler::nextDue() const {
  std::optional<double> due;
  {
    std::lock_guard lock(mutex_);
    for (const auto& [key, task] : tasks_) {
      if (task.queue && !task.queue->alive) continue;
      due = key.first;
      break;
    }
  }
  // Timers are filtered by mode, while tasks run in every mode; ready descriptors have no due time
  // and do not count here.
  if (auto t = timers_.next(currentMode())) due = due ? std::min(*due, t->at) : t->at;
  return due;
}

std::size_t ManualScheduler::pendingMainTasks() const {
  std::lock_guard lock(mutex_);
  return static_cast<std::size_t>(
      std::count_if(tasks_.begin(), tasks_.end(), [](const auto& kv) { return !kv.second.queue; }));
}

std::size_t ManualScheduler::pendingQueueTasks() const {
  std::lock_guard lock(mutex_);
  return static_cast<std::size_t>(std::count_if(tasks_.begin(), tasks_.end(), [](const auto& kv) {
    return kv.second.queue && kv.second.queue->alive;
  }));
}

std::size_t ManualScheduler::activeFdSources() const {
  std::lock_guard lock(mutex_);
  return static_cast<std::size_t>(
      std::count_if(fds_.begin(), fds_.end(), [](const auto& s) { return s->state->valid.load(); }));
}

bool ManualScheduler::runOne(double limit) {
  LoopMode mode = currentMode();
  std::optional<LoopTimers::Due> timer = timers_.next(mode);
  std::vector<Task> dropped;  // work of destroyed queues, freed outside the lock
  std::optional<Task> task;
  double due = 0;
  {
    std::lock_guard lock(mutex_);
    // Only the front is cleared; a dead queue's task further back stays in the map until it gets
    // there.
    while (!tasks_.empty() && tasks_.begin()->second.queue && !tasks_.begin()->second.queue->alive) {
      dropped.push_back(std::move(tasks_.begin()->second));
      tasks_.erase(tasks_.begin());
    }
    if (!tasks_.empty()) {
      auto it = tasks_.begin();
      // Both numbers come from seq_, so ties have one order: a timer at (5, 2) goes before a task
      // at (5, 3).
      bool beforeTimer = !timer || it->first < std::make_pair(timer->at, timer->seq);
      if (it->first.first <= limit + kEps && beforeTimer) {
        due = it->first.first;
        task = std::move(it->second);
        tasks_.erase(it);
      }
    }
  }
  if (task) {
    if (due > now()) now_ = due;
    // The task may start a nested run that comes back through runOne, so the outer tag is kept and
    // put back for isCurrent.
    const QueueTag* outer = running_;
    running_ = task->queue.get();
    task->fn();
    running_ = outer;
    return true;
  }
  if (timer && timer->at <= limit + kEps) {
    if (timer->at > now()) now_ = timer->at;
    timers_.fireOne(now(), mode);
    return true;
  }
  return false;
}

bool ManualScheduler::pollFds() {
  LoopMode mode = currentMode();
  std::vector<std::shared_ptr<FdSource>> live;
  std::vector<std::shared_ptr<FdSource>> dead;
  {
    std::lock_guard lock(mutex_);
    auto keep = std::stable_partition(fds_.begin(), fds_.end(),
                                      [](const auto& s) { return s->state->valid.load(); });
    dead.assign(std::make_move_iterator(keep), std::make_move_iterator(fds_.end()));
    fds_.erase(keep, fds_.end());
    // Working on copied pointers lets a callback add sources or start a nested poll without
    // disturbing the loop below.
    for (const auto& s : fds_) {
      if (runsIn(s->modes, mode)) live.push_back(s);
    }
  }
  if (live.empty()) return false;
  std::vector<pollfd> polled;
  for (const auto& s : live) polled.push_back(pollfd{s->fd, POLLIN, 0});
  if (poll(polled.data(), polled.size(), 0) <= 0) return false;
  bool fired = false;
  for (std::size_t i = 0; i < live.size(); ++i) {
    short ev = polled[i].revents;
    if (ev & POLLNVAL) {
      live[i]->state->valid = false;  // closed under us; a real loop drops it too
      continue;
    }
    // valid is read again because a callback earlier in this round may have invalidated this
    // source. Hang-up and error count as ready so that the callback can find the end of file.
    if ((ev & (POLLIN | POLLHUP | POLLERR)) && live[i]->state->valid) {
      live[i]->fn();
      fired = true;
    }
  }
  return fired;
}

bool ManualScheduler::runUntil(double limit, const std::function<bool()>& done) {
  timers_.prune();  // callbacks of timers invalidated since the last run are released
  int fdOnlyRounds = 0;
  for (;;) {
    if (done && done()) return true;
    // The limit here is the present moment, not the caller's, so descriptors get polled at each
    // stop before the clock moves on.
    if (runOne(now())) {
      fdOnlyRounds = 0;
      continue;
    }
    if (pollFds()) {
      if (++fdOnlyRounds >= kMaxFdOnlyRounds) {
        std::fprintf(stderr, "ManualScheduler: an fd source stays readable; is its callback reading?\n");
        return false;
      }
      continue;
    }
    auto next = nextDue();
    // Descriptors alone do not hold the run open: with no task or timer left inside the limit, it
    // ends.
    if (!next || *next > limit + kEps) return false;
    if (*next > now()) now_ = *next;
  }
}

void ManualScheduler::advance(double seconds) {
  double target = now() + (std::isfinite(seconds) ? std::max(seconds, 0.0) : 0.0);
  runUntil(target, {});
  // With now 100, seconds 5 and the last work at 103, the clock still ends at 105; it is left
  // alone if a callback's nested run went past that.
  if (now() < target) now_ = target;
}

void ManualScheduler::runUntilIdle() { runUntil(now(), {}); }

void ManualScheduler::runLevel(Level& level, double limit, const std::function<bool()>& until) {
  levels_.push_back(&level);
  mode_ = level.mode;
  // The handler is called before the run does any work, so a stopNested made in it ends the run at
  // runUntil's first check.
  if (level.stoppable && nestedHandler_) {
    auto handler = nestedHandler_;  // the handler may replace itself
    handler(level.mode);
  }
  runUntil(limit, [&] { return level.stopped || (until && until()); });
  levels_.pop_back();
  mode_ = levels_.empty() ? LoopMode::Default : levels_.back()->mode;
}

void ManualScheduler::runNested(LoopMode mode, std::function<bool()> until) {
  if (!isMainThread()) return;
  Level level{mode, true};
  runLevel(level, now() + options_.nestedRunLimit, until);
}

void ManualScheduler::stopNested(LoopMode mode) {
  if (!isMainThread()) {
    // Work posted with async runs in every mode, so the nested loop itself picks this up.
    async([this, mode] { stopNested(mode); });
    return;
  }
  // Searches from the innermost run outward and marks one level; that run ends at its next check,
  // after any runs still open inside it have returned. Levels made by runFor are not stoppable and
  // are passed over.
  for (auto it = levels_.rbegin(); it != levels_.rend(); ++it) {
    if ((*it)->stoppable && (*it)->mode == mode) {
      (*it)->stopped = true;
      return;
    }
  }
}

void ManualScheduler::runFor(double seconds) {
  if (!isMainThread()) return;
  double target = now() + (std::isfinite(seconds) ? std::max(seconds, 0.0) : 0.0);
  Level level{LoopMode::Default, false};
  runLevel(level, target, {});
  if (now() < target) now_ = target;
}

}  // namespace gp
