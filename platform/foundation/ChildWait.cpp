/*
 * Waits for and reaps a single child process by pid. waitUntil() alternates a non-blocking waitpid
 * with a sleep, on a pidfd where the kernel gives one and on a growing pause otherwise, until the
 * child exits or the deadline passes. stopAndReap() builds on it: SIGTERM, a bounded wait, then
 * SIGKILL and a blocking wait. A result with neither exited nor error set means the child was
 * still running at the last check.
 */
#include "platform/foundation/ChildWait.h"

#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <thread>

namespace gp::detail {

SteadyTime deadlineAfter(double seconds) {
  // Written as a negation so that NaN, for which the comparison is false, also becomes 0.
  if (!(seconds > 0)) seconds = 0;
  seconds = std::min(seconds, 1e9);  // about 30 years: "never" without overflow
  return std::chrono::steady_clock::now() +
         std::chrono::duration_cast<std::chrono::steady_clock::duration>(
             std::chrono::duration<double>(seconds));
}

int millisecondsUntil(SteadyTime deadline) {
  const auto left = deadline - std::chrono::steady_clock::now();
  if (left <= std::chrono::steady_clock::duration::zero()) return 0;
  // Rounds up, so 0.4 ms left gives 1 and 0 is returned only once the deadline has passed;
  // waitUntil() ends its loop on that 0.
  const auto ms = std::chrono::ceil<std::chrono::milliseconds>(left).count();
  return static_cast<int>(std::min<long long>(ms, 1 << 30));
}

int openPidFd(pid_t pid) {
#ifdef SYS_pidfd_open
  const long fd = ::syscall(SYS_pidfd_open, pid, 0);
  return fd < 0 ? -1 : static_cast<int>(fd);
#else
  (void)pid;
  return -1;
#endif
}

WaitOutcome reapIfExited(pid_t pid) {
  WaitOutcome o;
  for (;;) {
    const pid_t r = ::waitpid(pid, &o.status, WNOHANG);
    if (r == pid) {
      o.exited = true;
      return o;
    }
    if (r == 0) return o;
    if (errno != EINTR) {
      o.error = errno;
      return o;
    }
  }
}

WaitOutcome waitUntil(pid_t pid, SteadyTime deadline) {
  WaitOutcome o = reapIfExited(pid);
  if (o.exited || o.error != 0) return o;
  const int pidfd = openPidFd(pid);
  auto pause = std::chrono::milliseconds(1);
  for (;;) {
    const int ms = millisecondsUntil(deadline);
    if (ms == 0) break;
    if (pidfd >= 0) {
      pollfd p{pidfd, POLLIN, 0};
      ::poll(&p, 1, ms);  // an interruption or a wake-up just leads to the check below
    } else {
      // No exit notification from this kernel: look again after a short,
      // growing pause.
      std::this_thread::sleep_for(std::min<std::chrono::milliseconds>(
          pause, std::chrono::milliseconds(ms)));
      // The pauses run 1, 2, 4, 8, 16, 32 and then 50 ms.
      pause = std::min(pause * 2, std::chrono::milliseconds(50));
    }
    o = reapIfExited(pid);
    if (o.exited || o.error != 0) break;
  }
  if (!o.exited && o.error == 0) o = reapIfExited(pid);
  if (pidfd >= 0) ::close(pidfd);
  return o;
}

WaitOutcome stopAndReap(pid_t pid, double graceSeconds) {
  // kill() and waitpid() read 0 and negative values as groups or as any child, so these must not
  // get that far.
  if (pid <= 0) return WaitOutcome{false, 0, EINVAL};
  // A child leading its own group is stopped with everything it started.
  const bool leadsGroup = ::getpgid(pid) == pid;
  const auto signalIt = [&](int sig) { ::kill(leadsGroup ? -pid : pid, sig); };
  signalIt(SIGTERM);
  WaitOutcome o = waitUntil(pid, deadlineAfter(graceSeconds));
  if (o.exited || o.error != 0) return o;
  signalIt(SIGKILL);
  for (;;) {
    const pid_t r = ::waitpid(pid, &o.status, 0);
    if (r == pid) {
      o.exited = true;
      return o;
    }
    if (errno != EINTR) {
      o.error = errno;
      return o;
    }
  }
}

}  // namespace gp::detail
