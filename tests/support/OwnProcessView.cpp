#include "tests/support/OwnProcessView.h"

#include <errno.h>
#include <sched.h>
#include <signal.h>
#include <string.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/system/ProcTable.h"

namespace gp::test {

namespace {

bool inside = false;
std::string problem = "not entered";

[[noreturn]] void exitLike(int status) {
  if (WIFSIGNALED(status)) {
    ::signal(WTERMSIG(status), SIG_DFL);
    ::raise(WTERMSIG(status));
    ::_exit(128 + WTERMSIG(status));
  }
  ::_exit(WIFEXITED(status) ? WEXITSTATUS(status) : 1);
}

// Waits for `pid`, reaping every other child on the way (as the namespace's
// first process, orphans come to it); then leaves with its status.
[[noreturn]] void reapUntil(pid_t pid) {
  for (;;) {
    int status = 0;
    const pid_t done = ::waitpid(-1, &status, 0);
    if (done == pid) exitLike(status);
    if (done < 0 && errno != EINTR) ::_exit(1);
  }
}

}  // namespace

void endEverythingElseInTheView() {
  if (!inside) return;
  // Pid 1 is the reaper and the tests' own process is 2 (the reaper's first
  // child); everything else was started by a test that has ended.
  for (const pid_t pid : ProcTable().allPids())
    if (pid > 1 && pid != ::getpid()) ::kill(pid, SIGKILL);
  // The test's own children, which the reaper does not see, are reaped here.
  while (::waitpid(-1, nullptr, WNOHANG) > 0) {
  }
}

void enterOwnProcessView() {
  if (::unshare(CLONE_NEWPID) != 0) {
    problem = std::string("cannot make a PID namespace (") + ::strerror(errno) + "; the tests run as root in CI)";
    return;
  }
  // The namespace's first process: its own mounts, a /proc of its own.
  const pid_t first = ::fork();
  if (first < 0) {
    problem = std::string("fork: ") + ::strerror(errno);
    return;
  }
  if (first > 0) {
    // The caller's process stays outside and ends as the tests do; signals
    // that end it (a run's timeout) end the view too.
    int status = 0;
    while (::waitpid(first, &status, 0) < 0 && errno == EINTR) {
    }
    exitLike(status);
  }
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
      ::mount("proc", "/proc", "proc", MS_NOSUID | MS_NODEV | MS_NOEXEC, nullptr) != 0) {
    ::perror("own process view: mounting /proc");
    ::_exit(1);
  }
  const pid_t tests = ::fork();
  if (tests < 0) ::_exit(1);
  if (tests > 0) reapUntil(tests);
  // When the first process goes, the kernel ends everything in the view.
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  inside = true;
  problem.clear();
}

bool inOwnProcessView() { return inside; }

const std::string& ownProcessViewProblem() { return problem; }

}  // namespace gp::test
