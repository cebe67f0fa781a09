#include "platform/foundation/RunLoop.h"

#include <fcntl.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "platform/foundation/LoopTimers.h"

namespace gp {

namespace {
constexpr std::uint64_t kWakeId = 0;  // epoll tag of the wake-up eventfd
constexpr int kMaxEvents = 32;
constexpr double kMaxWaitMs = 3600.0 * 1000.0;

[[noreturn]] void fatal(const char* what) {
  std::perror(what);
  std::abort();  // without epoll the program cannot run at all
}
}  // namespace

struct RunLoop::Impl : std::enable_shared_from_this<Impl> {
  struct Delayed {
    double due;
    std::uint64_t seq;
    std::function<void()> fn;
  };
  static bool later(const Delayed& a, const Delayed& b) {
    return a.due != b.due ? a.due > b.due : a.seq > b.seq;
  }
  struct Source {
    std::uint64_t id;
    int fd;
    LoopMode modes;
    std::function<void()> fn;
    std::shared_ptr<LoopHandle::State> state;
    bool registered = false;  // in the epoll set right now
  };
  struct Level {
    LoopMode mode;
    bool stoppable;  // a nested run that stopNested may end
    bool stopped = false;
  };

  explicit Impl(const MediaClock& c) : clock(c) {
    epfd = epoll_create1(EPOLL_CLOEXEC);
    if (epfd < 0) fatal("epoll_create1");
    wakefd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wakefd < 0) fatal("eventfd");
    epoll_event ev{};
    ev.events = EPOLLIN;
    ev.data.u64 = kWakeId;
    if (epoll_ctl(epfd, EPOLL_CTL_ADD, wakefd, &ev) != 0) fatal("epoll_ctl");
  }
  ~Impl() {
    close(wakefd);
    close(epfd);
  }

  bool onOwner() const { return std::this_thread::get_id() == owner; }

  void wake() {
    std::uint64_t one = 1;
    [[maybe_unused]] auto n = write(wakefd, &one, sizeof one);
  }

  void drainWake() {
    std::uint64_t value;
    [[maybe_unused]] auto n = read(wakefd, &value, sizeof value);
  }

  // The wake-up is written under the lock: the main thread cannot take the
  // work (and perhaps stop and destroy the loop) before the poster is done
  // touching the loop.
  // Work posted by the loop's own thread needs no wake-up: that thread is
  // not waiting, and it looks at the queues before it next waits.
  void post(std::function<void()> fn) {
    std::lock_guard lock(mutex);
    ready.push_back(std::move(fn));
    if (!onOwner()) wake();
  }

  void postDelayed(double seconds, std::function<void()> fn) {
    double due = clock.now() + std::min(seconds, 1e9);
    std::lock_guard lock(mutex);
    delayed.push_back({due, ++seq, std::move(fn)});
    std::push_heap(delayed.begin(), delayed.end(), later);
    if (!onOwner()) wake();
  }

  void markSourcesDirty() {
    std::lock_guard lock(mutex);
    sourcesDirty = true;
  }

  // Called through a handle's hook, from any thread.
  void sourceInvalidated() {
    markSourcesDirty();
    if (onOwner()) {
      syncSources(mode.load());  // unregister now, before the fd can be closed and reused
    } else {
      wake();
    }
  }

  // Makes the epoll set hold exactly the valid sources that may fire in `m`.
  void syncSources(LoopMode m) {
    std::vector<std::shared_ptr<Source>> dead;
    {
      std::lock_guard lock(mutex);
      if (!sourcesDirty && registeredMode == m) return;
      for (auto it = sources.begin(); it != sources.end();) {
        Source& s = *it->second;
        bool want = s.state->valid && runsIn(s.modes, m);
        if (want && !s.registered) {
          epoll_event ev{};
          ev.events = EPOLLIN;
          ev.data.u64 = s.id;
          if (epoll_ctl(epfd, EPOLL_CTL_ADD, s.fd, &ev) == 0) {
            s.registered = true;
          } else {
            s.state->valid = false;  // the fd was closed under us
          }
        }
        if ((!want || !s.state->valid) && s.registered) {
          epoll_ctl(epfd, EPOLL_CTL_DEL, s.fd, nullptr);  // fails harmlessly if fd was closed
          s.registered = false;
        }
        if (!s.state->valid) {
          dead.push_back(std::move(it->second));
          it = sources.erase(it);
        } else {
          ++it;
        }
      }
      sourcesDirty = false;
      registeredMode = m;
    }
    // Callbacks of removed sources die here, outside the lock.
  }

  LoopHandle addSource(int fd, std::function<void()> fn, LoopMode modes) {
    if (fd < 0 || fcntl(fd, F_GETFD) == -1) return {};
    auto s = std::make_shared<Source>();
    s->fd = fd;
    s->modes = modes;
    s->fn = std::move(fn);
    s->state = std::make_shared<LoopHandle::State>();
    s->state->onInvalidate = [weak = weak_from_this()] {
      if (auto self = weak.lock()) self->sourceInvalidated();
    };
    {
      std::lock_guard lock(mutex);
      s->id = nextSourceId++;
      epoll_event ev{};
      ev.events = EPOLLIN;
      ev.data.u64 = s->id;
      int rc = epoll_ctl(epfd, EPOLL_CTL_ADD, fd, &ev);
      if (rc != 0 && errno == EEXIST) {
        // An invalidated source on the same fd may still be registered.
        for (auto it = sources.begin(); it != sources.end(); ++it) {
          if (it->second->fd != fd) continue;
          if (it->second->state->valid) return {};  // one source per fd
          epoll_ctl(epfd, EPOLL_CTL_DEL, fd, nullptr);
          it->second->registered = false;
          rc = epoll_ctl(epfd, EPOLL_CTL_ADD, fd, &ev);
          break;
        }
      }
      if (rc != 0) return {};  // e.g. a regular file, which epoll cannot watch
      s->registered = true;
      sources[s->id] = s;
      sourcesDirty = true;
    }
    wake();
    return LoopHandle(s->state);
  }

  void dispatchSource(std::uint64_t id, LoopMode m) {
    std::shared_ptr<Source> s;
    {
      std::lock_guard lock(mutex);
      auto it = sources.find(id);
      if (it == sources.end()) return;
      s = it->second;
    }
    if (s->state->valid && runsIn(s->modes, m)) s->fn();
  }

  int timeoutMs(LoopMode m, std::optional<double> deadline) {
    std::optional<double> wakeAt = deadline;
    auto earliest = [&](double t) { wakeAt = wakeAt ? std::min(*wakeAt, t) : t; };
    {
      std::lock_guard lock(mutex);
      if (!ready.empty()) return 0;
      if (!delayed.empty()) earliest(delayed.front().due);
    }
    // A tolerant timer waits for a wake-up that comes anyway, up to its limit.
    if (auto t = timers.wakeBy(m)) earliest(*t);
    if (!wakeAt) return -1;
    double ms = std::ceil((*wakeAt - clock.now()) * 1000.0);
    return static_cast<int>(std::clamp(ms, 0.0, kMaxWaitMs));
  }

  template <typename Done>
  void iterate(Level& level, const Done& done, std::optional<double> deadline) {
    double now = clock.now();
    std::size_t count;
    {
      std::lock_guard lock(mutex);
      while (!delayed.empty() && delayed.front().due <= now + LoopTimers::kEpsilon) {
        std::pop_heap(delayed.begin(), delayed.end(), later);
        ready.push_back(std::move(delayed.back().fn));
        delayed.pop_back();
      }
      count = ready.size();
    }
    // Only the work present now: what it posts waits for the next turn, so
    // timers and fds are not starved. Popping one at a time keeps FIFO order
    // when a task runs a nested loop that drains the rest.
    for (std::size_t i = 0; i < count; ++i) {
      std::function<void()> fn;
      {
        std::lock_guard lock(mutex);
        if (ready.empty()) break;
        fn = std::move(ready.front());
        ready.pop_front();
      }
      fn();
      fn = nullptr;
      if (done()) return;
    }

    timers.prune();
    now = clock.now();
    while (timers.fireOne(now, level.mode)) {
      if (done()) return;
    }

    syncSources(level.mode);
    epoll_event events[kMaxEvents];
    int n = epoll_wait(epfd, events, kMaxEvents, timeoutMs(level.mode, deadline));
    for (int i = 0; i < n; ++i) {
      if (events[i].data.u64 == kWakeId) {
        drainWake();
        continue;
      }
      dispatchSource(events[i].data.u64, level.mode);
      if (done()) return;
    }
  }

  void runLevel(LoopMode m, bool stoppable, const std::function<bool()>& until,
                std::optional<double> deadline) {
    Level level{m, stoppable};
    levels.push_back(&level);
    ++depth;
    mode = m;
    markSourcesDirty();
    auto done = [&] {
      return level.stopped || stopAll.load() || (until && until()) ||
             (deadline && clock.now() >= *deadline);
    };
    while (!done()) iterate(level, done, deadline);
    levels.pop_back();
    --depth;
    mode = levels.empty() ? LoopMode::Default : levels.back()->mode;
    markSourcesDirty();
    if (levels.empty()) stopAll = false;
  }

  const MediaClock& clock;
  const std::thread::id owner = std::this_thread::get_id();
  int epfd = -1;
  int wakefd = -1;

  mutable std::mutex mutex;  // guards ready, delayed and the source table
  std::deque<std::function<void()>> ready;
  std::vector<Delayed> delayed;  // min-heap on (due, seq)
  std::atomic<std::uint64_t> seq{0};
  LoopTimers timers{seq};
  std::map<std::uint64_t, std::shared_ptr<Source>> sources;
  std::uint64_t nextSourceId = 1;
  bool sourcesDirty = false;
  LoopMode registeredMode = LoopMode::Default;

  std::vector<Level*> levels;  // main thread only
  std::atomic<int> depth{0};
  std::atomic<LoopMode> mode{LoopMode::Default};
  std::atomic<bool> stopAll{false};
};

RunLoop::RunLoop(const MediaClock& clock) : impl_(std::make_shared<Impl>(clock)) {}

RunLoop::~RunLoop() {
  assert(impl_->depth == 0 && "a RunLoop must not be destroyed while it runs");
  std::map<std::uint64_t, std::shared_ptr<Impl::Source>> sources;
  {
    std::lock_guard lock(impl_->mutex);
    sources.swap(impl_->sources);
  }
  for (auto& [id, s] : sources) s->state->valid = false;
  impl_->timers.clear();
  // Dropped work goes last; a pending syncOnMain learns it was refused.
  discardPendingWork();
}

void RunLoop::run() {
  assert(isMainThread() && "run() belongs to the thread that made the loop");
  if (!isMainThread()) return;
  impl_->runLevel(LoopMode::Default, false, {}, std::nullopt);
}

void RunLoop::stop() {
  impl_->stopAll = true;
  impl_->wake();
}

bool RunLoop::isRunning() const { return impl_->depth > 0; }

std::size_t RunLoop::pendingTasks() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->ready.size() + impl_->delayed.size();
}

void RunLoop::discardPendingWork() {
  assert(impl_->depth == 0 && "work is discarded only while the loop stands still");
  std::deque<std::function<void()>> ready;
  std::vector<Impl::Delayed> delayed;
  {
    std::lock_guard lock(impl_->mutex);
    ready.swap(impl_->ready);
    delayed.swap(impl_->delayed);
  }
  // Destroyed here, outside the lock: their captures may post again.
}

void RunLoop::async(std::function<void()> fn) { impl_->post(std::move(fn)); }

void RunLoop::after(double seconds, std::function<void()> fn) {
  if (!(seconds > 0)) return impl_->post(std::move(fn));
  impl_->postDelayed(seconds, std::move(fn));
}

LoopHandle RunLoop::addTimer(double interval, bool repeats, std::function<void()> fn, LoopMode modes) {
  std::weak_ptr<Impl> weak = impl_;
  auto handle = impl_->timers.add(impl_->clock.now(), interval, repeats, std::move(fn), modes, [weak] {
    if (auto self = weak.lock(); self && !self->onOwner()) self->wake();
  });
  if (!impl_->onOwner()) impl_->wake();
  return handle;
}

void RunLoop::setNextFire(const LoopHandle& timer, std::optional<double> seconds) {
  // The loop's own thread looks at the timers before it next waits.
  if (impl_->timers.setNext(timer, impl_->clock.now(), seconds) && !impl_->onOwner()) impl_->wake();
}

void RunLoop::setTolerance(const LoopHandle& timer, double seconds) {
  if (impl_->timers.setTolerance(timer, seconds) && !impl_->onOwner()) impl_->wake();
}

LoopHandle RunLoop::addFdSource(int fd, std::function<void()> fn, LoopMode modes) {
  return impl_->addSource(fd, std::move(fn), modes);
}

void RunLoop::runNested(LoopMode mode, std::function<bool()> until) {
  assert(isMainThread() && "nested runs happen on the main thread");
  if (!isMainThread()) return;
  impl_->runLevel(mode, true, until, std::nullopt);
}

void RunLoop::stopNested(LoopMode mode) {
  if (!isMainThread()) {
    impl_->post([this, mode] { stopNested(mode); });  // dropped if the loop goes first
    return;
  }
  for (auto it = impl_->levels.rbegin(); it != impl_->levels.rend(); ++it) {
    if ((*it)->stoppable && (*it)->mode == mode) {
      (*it)->stopped = true;
      return;
    }
  }
}

void RunLoop::runFor(double seconds) {
  assert(isMainThread());
  if (!isMainThread()) return;
  double span = std::isfinite(seconds) ? std::max(seconds, 0.0) : 0.0;
  impl_->runLevel(LoopMode::Default, false, {}, impl_->clock.now() + span);
}

LoopMode RunLoop::currentMode() const { return impl_->mode.load(); }

bool RunLoop::isMainThread() const { return impl_->onOwner(); }

}  // namespace gp
