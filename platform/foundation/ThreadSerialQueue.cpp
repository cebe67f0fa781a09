/*
 * Runs posted tasks one at a time on a worker thread that shares a State with the queue object.
 * Immediate work goes straight to ready; delayed work waits in a heap until the worker finds it
 * due and moves it to ready. One mutex guards both and the closed flag, and it is released while a
 * task runs, so a task may post more work. The worker holds its own reference to State, so a task
 * may even destroy the queue it runs on.
 */
#include "platform/foundation/ThreadSerialQueue.h"

#include <pthread.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <vector>

#include "platform/foundation/SyncHop.h"

namespace gp {

using Clock = std::chrono::steady_clock;

struct ThreadSerialQueue::State {
  struct Delayed {
    Clock::time_point due;
    std::uint64_t seq;
    std::function<void()> fn;
  };
  // Min-heap order on (due, seq).
  static bool later(const Delayed& a, const Delayed& b) {
    // The standard heap calls keep the greatest element in front, so comparing by "later" puts the
    // earliest task there; seq keeps equal due times in posting order.
    return a.due != b.due ? a.due > b.due : a.seq > b.seq;
  }

  std::string label;
  mutable std::mutex mutex;
  std::condition_variable cv;
  std::deque<std::function<void()>> ready;
  std::vector<Delayed> delayed;
  std::uint64_t seq = 0;
  bool closed = false;
  detail::HopSlot hops;
};

namespace {
thread_local const void* tlsCurrentQueue = nullptr;
}

ThreadSerialQueue::ThreadSerialQueue(std::string label) : state_(std::make_shared<State>()) {
  state_->label = std::move(label);
  // The label must be set before this, as the worker reads it without the lock.
  thread_ = std::thread(&ThreadSerialQueue::work, state_);
}

ThreadSerialQueue::~ThreadSerialQueue() {
  std::deque<std::function<void()>> ready;
  std::vector<State::Delayed> delayed;
  {
    std::lock_guard lock(state_->mutex);
    state_->closed = true;
    ready.swap(state_->ready);
    delayed.swap(state_->delayed);
  }
  state_->cv.notify_all();
  // Must come before the join: the running task may be waiting for a hop to the main thread, and
  // if that is the thread joining here, neither would ever move on.
  bool hopRunsHere = state_->hops.close();
  // Dropped tasks are destroyed here, outside the queue's lock.
  ready.clear();
  delayed.clear();
  // Joining would hang in the first case, as the worker waits for the hop this thread is still
  // running; in the second a thread would join itself.
  if (hopRunsHere || std::this_thread::get_id() == thread_.get_id()) {
    thread_.detach();  // the worker holds the state and ends after its task
  } else {
    thread_.join();
  }
}

// Notifying under the lock: once it is released the task may run and even
// destroy this queue, so nothing here may touch the object afterwards.
void ThreadSerialQueue::async(std::function<void()> fn) {
  std::lock_guard lock(state_->mutex);
  if (state_->closed) return;
  state_->ready.push_back(std::move(fn));
  state_->cv.notify_one();
}

void ThreadSerialQueue::after(double seconds, std::function<void()> fn) {
  // Written as a negation so that NaN counts as "at once" too.
  if (!(seconds > 0)) return async(std::move(fn));
  // The cap keeps the conversion in range: 1e9 seconds is 1e18 nanoseconds, below the 64-bit limit
  // of about 9.2e18.
  auto delay = std::chrono::duration<double>(std::min(seconds, 1e9));
  auto due = Clock::now() + std::chrono::duration_cast<Clock::duration>(delay);
  std::lock_guard lock(state_->mutex);
  if (state_->closed) return;
  state_->delayed.push_back({due, ++state_->seq, std::move(fn)});
  std::push_heap(state_->delayed.begin(), state_->delayed.end(), State::later);
  state_->cv.notify_one();
}

const std::string& ThreadSerialQueue::label() const { return state_->label; }

bool ThreadSerialQueue::isCurrent() const { return tlsCurrentQueue == state_.get(); }

std::size_t ThreadSerialQueue::pendingTasks() const {
  std::lock_guard lock(state_->mutex);
  // A task that is running has already left ready and is not counted.
  return state_->ready.size() + state_->delayed.size();
}

void ThreadSerialQueue::work(std::shared_ptr<State> state) {
  tlsCurrentQueue = state.get();
  detail::setThreadHopSlot(&state->hops);
  // Thread names are at most 15 characters; the label's tail is the telling part.
  std::string name = state->label.size() > 15 ? state->label.substr(state->label.size() - 15) : state->label;
  pthread_setname_np(pthread_self(), name.c_str());

  std::unique_lock lock(state->mutex);
  while (!state->closed) {
    auto now = Clock::now();
    auto& delayed = state->delayed;
    // Due tasks line up behind those already in ready, earliest first; pop_heap moves the front
    // one to the back, where it can be taken out.
    while (!delayed.empty() && delayed.front().due <= now) {
      std::pop_heap(delayed.begin(), delayed.end(), State::later);
      state->ready.push_back(std::move(delayed.back().fn));
      delayed.pop_back();
    }
    if (!state->ready.empty()) {
      auto fn = std::move(state->ready.front());
      state->ready.pop_front();
      lock.unlock();
      fn();
      fn = nullptr;  // captures die before the lock is taken again
      lock.lock();
      continue;
    }
    if (delayed.empty()) {
      state->cv.wait(lock);
    } else {
      state->cv.wait_until(lock, delayed.front().due);
    }
  }
  detail::setThreadHopSlot(nullptr);
  tlsCurrentQueue = nullptr;
}

}  // namespace gp
