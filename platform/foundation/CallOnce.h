#pragma once
// Runs a function once, however many threads ask; later callers wait
// until the first call has finished, then return.
#include <atomic>
#include <mutex>
#include <utility>

namespace gp {

class CallOnce {
 public:
  template <typename F>
  void operator()(F&& fn) {
    std::call_once(flag_, [&] {
      std::forward<F>(fn)();
      done_ = true;
    });
  }
  bool done() const { return done_.load(); }

 private:
  std::once_flag flag_;
  std::atomic<bool> done_{false};
};

}  // namespace gp
