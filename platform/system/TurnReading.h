#pragma once
// One reading of something costly to read (every window of a display, over
// several round trips), shared by the reads one thread makes in one turn of
// its work: a scan, a publish. share() opens a turn on the calling thread
// until its token is dropped; in it the first read reads and the later ones
// answer with that reading. Reads outside a turn, and reads on any other
// thread, read afresh, so a jump that raises a window on its own thread and
// looks again sees the raise. drop() forgets every thread's reading, for a
// change made through the owner (a raise, another desktop shown) that the
// rest of a turn must see. Nothing is kept by time: a reading lives no
// longer than the turn that took it. Any thread.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

#include "platform/system/Subscription.h"

namespace gp {

template <class T>
class TurnReading {
 public:
  // Turns nest: a reading lives until the outermost turn of its thread ends.
  // The token may outlive this object.
  [[nodiscard]] Subscription share() {
    const std::thread::id thread = std::this_thread::get_id();
    {
      std::lock_guard lock(state_->mu);
      ++state_->turns[thread].depth;
    }
    return Subscription([state = state_, thread] {
      std::lock_guard lock(state->mu);
      auto it = state->turns.find(thread);
      if (it != state->turns.end() && --it->second.depth == 0) state->turns.erase(it);
    });
  }

  // This thread's turn's reading, else `readFresh()`, kept for the rest of
  // the turn when one is open. The read itself runs without the lock.
  template <class Read>
  T read(Read&& readFresh) {
    const std::thread::id thread = std::this_thread::get_id();
    std::uint64_t drops = 0;
    {
      std::lock_guard lock(state_->mu);
      if (auto it = state_->turns.find(thread); it != state_->turns.end() && it->second.reading)
        return *it->second.reading;
      drops = state_->drops;
    }
    T fresh = std::forward<Read>(readFresh)();
    std::lock_guard lock(state_->mu);
    ++state_->readings;
    // A drop while it was read may have changed what it holds: not kept.
    if (auto it = state_->turns.find(thread); it != state_->turns.end() && state_->drops == drops)
      it->second.reading = fresh;
    return fresh;
  }

  // Every turn's next read reads again.
  void drop() {
    std::lock_guard lock(state_->mu);
    ++state_->drops;
    for (auto& [thread, turn] : state_->turns) turn.reading.reset();
  }

  // The fresh reads so far (a turn's shared answers not counted), for tests
  // and benchmarks.
  std::int64_t readings() const {
    std::lock_guard lock(state_->mu);
    return state_->readings;
  }

 private:
  struct Turn {
    int depth = 0;
    std::optional<T> reading;
  };
  struct State {
    std::mutex mu;
    std::map<std::thread::id, Turn> turns;
    std::uint64_t drops = 0;
    std::int64_t readings = 0;
  };
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace gp
