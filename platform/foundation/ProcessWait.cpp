/*
 * Waits for a child until a deadline and turns its wait status into an exit code; one that has not
 * exited by then goes to stopAndReap, and the caller gets an error.
 */
#include <cerrno>
#include <cstring>

#include "platform/foundation/ChildWait.h"
#include "platform/foundation/Process.h"

namespace gp {

Expected<int> waitFor(pid_t pid, double timeoutSeconds, double killGrace) {
  // waitpid would read 0 and negatives as "any child" or a whole group.
  if (pid <= 0) return makeError("no such child: " + std::to_string(pid), EINVAL);
  const auto outcome = detail::waitUntil(pid, detail::deadlineAfter(timeoutSeconds));
  if (outcome.exited) return exitCodeFromWaitStatus(outcome.status);
  if (outcome.error != 0) {
    return makeError("cannot wait for " + std::to_string(pid) + ": " +
                         std::strerror(outcome.error), outcome.error);
  }
  const auto stopped = detail::stopAndReap(pid, killGrace);
  // An error matters only if the child was not collected either. Once it was, the result is
  // ETIMEDOUT, whatever its exit status.
  if (stopped.error != 0 && !stopped.exited) {
    return makeError("cannot stop " + std::to_string(pid) + ": " + std::strerror(stopped.error),
                     stopped.error);
  }
  return makeError("process " + std::to_string(pid) + " timed out and was stopped", ETIMEDOUT);
}

}  // namespace gp
