// The way out that nothing can hold up: a process whose deadline passes ends
// with the given code whatever its threads are doing; a cancelled deadline
// leaves the process alone.
#include "platform/foundation/ExitDeadline.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace gp {
namespace {

struct Outcome {
  int exitCode = -1;
  std::string error;
};

// Runs `body` in a child process with its standard error captured.
template <typename Body>
Outcome inChild(Body body) {
  int fds[2];
  EXPECT_EQ(::pipe2(fds, O_CLOEXEC), 0);
  pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(fds[1], STDERR_FILENO);
    body();
    ::_exit(99);
  }
  ::close(fds[1]);
  Outcome out;
  char buf[256];
  for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) out.error.append(buf, static_cast<std::size_t>(n));
  ::close(fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  out.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return out;
}

TEST(ExitDeadlineTest, APassedDeadlineEndsTheProcessWhateverItIsDoing) {
  Outcome stuck = inChild([] {
    ExitDeadline deadline(0.05, 0, "GP app: leaving without the scan");
    for (;;) ::pause();  // a thread that never comes back
  });
  EXPECT_EQ(stuck.exitCode, 0);
  EXPECT_EQ(stuck.error, "GP app: leaving without the scan\n");

  Outcome done = inChild([] {
    ExitDeadline deadline(30, 0, "never");
    deadline.cancel();
    ::_exit(7);
  });
  EXPECT_EQ(done.exitCode, 7);
  EXPECT_EQ(done.error, "");
}

}  // namespace
}  // namespace gp
