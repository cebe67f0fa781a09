#pragma once
// A named mutex for state shared between the main thread and a queue, with a
// scoped helper so the critical section is visible at the call site:
//   int gen = cacheLock.withLock([&] { return generation; });
// Works with std::lock_guard / std::unique_lock as well.
#include <mutex>
#include <utility>

namespace gp {

class Lock {
 public:
  void lock() { mutex_.lock(); }
  void unlock() { mutex_.unlock(); }
  bool try_lock() { return mutex_.try_lock(); }
  bool tryLock() { return mutex_.try_lock(); }

  template <typename F>
  decltype(auto) withLock(F&& fn) {
    std::lock_guard guard(mutex_);
    return std::forward<F>(fn)();
  }

 private:
  std::mutex mutex_;
};

}  // namespace gp
