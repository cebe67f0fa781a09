#pragma once
// Reaps children that were started without anyone waiting for them, so they
// do not linger as zombies. No SIGCHLD handler: the owner calls
// reapFinished() from a timer (or whenever convenient), and only the tracked
// children are touched, so a waitFor() elsewhere is never disturbed.
#include <sys/types.h>

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/foundation/Expected.h"
#include "platform/foundation/Process.h"

namespace gp {

class ChildReaper {
 public:
  // Called from reapFinished() with the pid and its exit code in waitFor()'s
  // form (exit status, or 128 + signal).
  using ExitHandler = std::function<void(pid_t pid, int exitCode)>;

  ChildReaper() = default;
  ChildReaper(const ChildReaper&) = delete;
  ChildReaper& operator=(const ChildReaper&) = delete;

  // Starts a program and tracks it.
  Expected<pid_t> spawn(const std::vector<std::string>& argv,
                        const std::vector<std::string>* env = nullptr,
                        const SpawnOptions& options = {}, ExitHandler onExit = {});

  // Tracks a child started elsewhere. Ignores pids of 0 or less.
  void track(pid_t pid, ExitHandler onExit = {});

  // Reaps every tracked child that has exited, without blocking, and runs
  // their handlers (on the calling thread, outside the reaper's lock).
  // Children that are no longer ours (reaped elsewhere) are dropped
  // silently. Returns how many were reaped.
  std::size_t reapFinished();

  std::size_t trackedCount() const;
  bool isTracked(pid_t pid) const;

 private:
  mutable std::mutex mutex_;
  std::map<pid_t, ExitHandler> children_;
};

}  // namespace gp
