#pragma once
// A promise that the process ends by a deadline: when the deadline passes
// before cancel() (or the object's end), the process exits at once with the
// given code, without running destructors or exit handlers, after writing one
// line to standard error. For the program's way out: whatever a background
// thread is stuck in (a read that does not return), the program is not held
// up by waiting for it.
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace gp {

class ExitDeadline {
 public:
  ExitDeadline(double seconds, int exitCode, std::string line);
  ~ExitDeadline();  // cancels
  ExitDeadline(const ExitDeadline&) = delete;
  ExitDeadline& operator=(const ExitDeadline&) = delete;

  void cancel();

 private:
  std::mutex mutex_;
  std::condition_variable cv_;
  bool cancelled_ = false;
  std::thread thread_;
};

}  // namespace gp
