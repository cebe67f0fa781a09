#pragma once
// Waiting for one child with a deadline, shared by waitFor() and run().
// Not for use outside platform/foundation.
#include <sys/types.h>

#include <chrono>

namespace gp::detail {

using SteadyTime = std::chrono::steady_clock::time_point;

// A deadline `seconds` from now; NaN and negatives mean now, huge values a
// far future.
SteadyTime deadlineAfter(double seconds);
int millisecondsUntil(SteadyTime deadline);  // >= 0, capped for poll()

// A descriptor that becomes readable when the process exits, or -1 when the
// kernel offers none (callers then poll with waitpid).
int openPidFd(pid_t pid);

struct WaitOutcome {
  bool exited = false;  // reaped; status holds its wait status
  int status = 0;
  int error = 0;        // errno of a failed waitpid (ECHILD: not our child)
};

// Reaps the child if it has exited, without blocking.
WaitOutcome reapIfExited(pid_t pid);

// Blocks until the child exits (reaping it) or the deadline passes.
WaitOutcome waitUntil(pid_t pid, SteadyTime deadline);

// SIGTERM to the child (to its whole group when it leads one), then SIGKILL
// after the grace; returns once it is reaped.
WaitOutcome stopAndReap(pid_t pid, double graceSeconds);

}  // namespace gp::detail
