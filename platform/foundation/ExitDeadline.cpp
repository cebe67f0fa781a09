/*
 * Runs a thread that sleeps until the deadline and ends the process unless cancel() sets the flag
 * first.
 */
#include "platform/foundation/ExitDeadline.h"

#include <unistd.h>

#include <chrono>

namespace gp {

ExitDeadline::ExitDeadline(double seconds, int exitCode, std::string line) {
  const auto due = std::chrono::steady_clock::now() +
                   std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                       std::chrono::duration<double>(seconds > 0 ? seconds : 0));
  thread_ = std::thread([this, due, exitCode, line = std::move(line) + "\n"] {
    std::unique_lock lock(mutex_);
    if (cv_.wait_until(lock, due, [this] { return cancelled_; })) return;
    (void)!::write(STDERR_FILENO, line.data(), line.size());
    ::_exit(exitCode);
  });
}

ExitDeadline::~ExitDeadline() { cancel(); }

void ExitDeadline::cancel() {
  {
    std::lock_guard lock(mutex_);
    cancelled_ = true;
  }
  cv_.notify_all();
  // Joining keeps the thread from outliving the members it uses; on a second call it is no longer
  // joinable and this is skipped.
  if (thread_.joinable()) thread_.join();
}

}  // namespace gp
