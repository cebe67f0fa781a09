/*
 * Runs real child processes, mostly short shell scripts, and checks their output, exit codes,
 * ending signals and reported errors. run() feeds input, gathers output and waits for the child by
 * itself. spawn() and start() hand back a running child, which the caller must reap with
 * waitFor(); with start() the caller also reads and closes the pipe. Failing to start is an error
 * result, whereas a child that starts and then fails is an ordinary result.
 */
#include "platform/foundation/Process.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdlib>

#include "tests/support/TempDir.h"

namespace gp {
namespace {

using Args = std::vector<std::string>;

// Allows 20 seconds and fails the test if run() reports an error, then returns an empty result so
// the caller's checks can go on. A nonzero exit or a death by signal is not an error here; the
// caller has to check for those.
ProcessResult mustRun(const Args& argv, const std::vector<std::string>* env = nullptr,
                      std::string_view input = {}, const RunOptions& options = {}) {
  auto r = run(argv, env, 20, input, options);
  EXPECT_TRUE(r.ok()) << (r.ok() ? "" : r.error().message);
  return r.ok() ? *r : ProcessResult{};
}

TEST(ProcessTest, RunCapturesOutputAndExitStatus) {
  const auto r = mustRun({"/bin/sh", "-c", "echo out; echo err >&2; exit 3"});
  EXPECT_EQ(r.out, "out\n");
  EXPECT_EQ(r.err, "err\n");
  EXPECT_EQ(r.exitCode, 3);
  EXPECT_EQ(r.signal, 0);
  EXPECT_FALSE(r.timedOut);

  // `$$` is the shell's own pid, so it kills itself. A signal death leaves no exit code, which is
  // reported as -1.
  const auto killed = mustRun({"/bin/sh", "-c", "kill -KILL $$"});
  EXPECT_EQ(killed.exitCode, -1);
  EXPECT_EQ(killed.signal, SIGKILL);

  // A name without '/' is looked up in PATH.
  EXPECT_EQ(mustRun({"sh", "-c", "exit 0"}).exitCode, 0);
}

TEST(ProcessTest, ArgumentsReachTheProgramVerbatim) {
  test::TempDir dir;
  const std::string marker = dir.path() + "/touched";
  // The "sh" after the script becomes `$0`, so `"$@"` starts at "a b". printf repeats its format
  // for each argument, and the empty last one shows up as [].
  const auto r = mustRun({"/bin/sh", "-c", "printf '[%s]' \"$@\"", "sh", "a b", "$(touch " + marker + ")",
                          ";", "'\"", ""});
  EXPECT_EQ(r.out, "[a b][$(touch " + marker + ")][;]['\"][]");
  // The file would exist if a shell had expanded the `$(touch ...)` argument.
  EXPECT_NE(::access(marker.c_str(), F_OK), 0);
}

TEST(ProcessTest, EnvironmentIsExactlyTheOneGiven) {
  const std::vector<std::string> env = {"GP_ONE=1", "GP_TWO=two words"};
  const auto r = mustRun({"/usr/bin/env"}, &env);
  EXPECT_EQ(r.out, "GP_ONE=1\nGP_TWO=two words\n");

  ::setenv("GP_PROCESS_TEST_MARK", "inherited", 1);
  // With no environment given, the child inherits this process's variables.
  EXPECT_EQ(mustRun({"/bin/sh", "-c", "echo $GP_PROCESS_TEST_MARK"}).out, "inherited\n");
  ::unsetenv("GP_PROCESS_TEST_MARK");

  const std::vector<std::string> bad = {"NOEQUALS"};
  EXPECT_FALSE(run({"/usr/bin/env"}, &bad, 5).ok());
}

TEST(ProcessTest, StandardInputIsFedWithoutDeadlock) {
  // Larger than a pipe's buffer both ways: reading and writing must interleave.
  std::string big(1 << 20, 'x');
  for (std::size_t i = 0; i < big.size(); i += 97) big[i] = '\n';
  const auto echoed = mustRun({"/bin/cat"}, nullptr, big);
  EXPECT_EQ(echoed.out.size(), big.size());
  // Compared inside EXPECT_TRUE so that a mismatch does not print two strings of a megabyte each.
  EXPECT_TRUE(echoed.out == big);

  // A child that never reads: no SIGPIPE takes this process down.
  const auto ignored = mustRun({"/bin/true"}, nullptr, big);
  EXPECT_EQ(ignored.exitCode, 0);

  // Without input the child reads end of file at once.
  EXPECT_EQ(mustRun({"/bin/cat"}).out, "");
}

TEST(ProcessTest, OutputBeyondTheCapIsDropped) {
  RunOptions options;
  options.outputCap = 10;
  const auto r = mustRun({"/bin/sh", "-c", "head -c 100000 /dev/zero; echo done >&2"}, nullptr, {},
                         options);
  EXPECT_EQ(r.out.size(), 10u);
  EXPECT_TRUE(r.outputTruncated);
  // The cap cuts output without failing the run: the script still reaches its echo, and these 5
  // bytes fit under the limit of 10.
  EXPECT_EQ(r.err, "done\n");
  EXPECT_EQ(r.exitCode, 0);
}

TEST(ProcessTest, WorkingDirectoryIsApplied) {
  test::TempDir dir;
  RunOptions options;
  options.workingDirectory = dir.path();
  char real[PATH_MAX];
  // The temporary directory may lie behind a symbolic link, while `pwd -P` prints the resolved
  // path.
  ASSERT_NE(::realpath(dir.path().c_str(), real), nullptr);
  EXPECT_EQ(mustRun({"/bin/pwd", "-P"}, nullptr, {}, options).out, std::string(real) + "\n");

  options.workingDirectory = dir.path() + "/missing";
  EXPECT_FALSE(run({"/bin/pwd"}, nullptr, 5, {}, options).ok());
}

TEST(ProcessTest, TimeOutStopsTheChildAndWhatItStarted) {
  // Orphans come to this process while the test runs, so the shell's
  // background child can be waited for once the shell is gone.
  ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
  const auto r = run({"/bin/sh", "-c", "sleep 30 & echo $!; wait"}, nullptr, 0.3);
  ASSERT_TRUE(r.ok());
  EXPECT_TRUE(r->timedOut);
  EXPECT_EQ(r->signal, SIGTERM);
  // Output written before the time-out is still returned, and here it carries the pid of the
  // background sleep.
  const pid_t grandchild = std::atoi(r->out.c_str());
  ASSERT_GT(grandchild, 0);
  int status = 0;
  ASSERT_EQ(::waitpid(grandchild, &status, 0), grandchild);
  // Dying of SIGTERM shows that the sleep was signalled along with the shell and did not run out
  // its 30 seconds.
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
  ::prctl(PR_SET_CHILD_SUBREAPER, 0);
}

TEST(ProcessTest, ChildIgnoringTermIsKilledAfterTheGrace) {
  RunOptions options;
  options.killGrace = 0.2;
  // An ignored signal stays ignored across exec, so the sleep disregards SIGTERM as well. Only the
  // SIGKILL sent 0.2 seconds after the time-out ends the run.
  const auto r = run({"/bin/sh", "-c", "trap '' TERM; sleep 30"}, nullptr, 0.2, {}, options);
  ASSERT_TRUE(r.ok());
  EXPECT_TRUE(r->timedOut);
  EXPECT_EQ(r->signal, SIGKILL);
}

TEST(ProcessTest, ADescendantHoldingTheOutputDoesNotHoldUpTheResult) {
  const auto started = std::chrono::steady_clock::now();
  // The background sleep inherits the shell's output pipe and keeps it open, so waiting for end of
  // file would take 30 seconds. The 10 second bound below tells the two outcomes apart.
  const auto r = mustRun({"/bin/sh", "-c", "sleep 30 & echo $!"});
  const auto took = std::chrono::steady_clock::now() - started;
  EXPECT_FALSE(r.timedOut);
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_LT(took, std::chrono::seconds(10));
  const pid_t background = std::atoi(r.out.c_str());
  // atoi() gives 0 when there is no number, and kill(0, ...) would signal this process's own
  // group.
  if (background > 0) ::kill(background, SIGKILL);
}

TEST(ProcessTest, StartFailuresAreReported) {
  struct Case {
    Args argv;
    SpawnOptions options;
    int code;
  };
  SpawnOptions piped;
  piped.output = StdStream::Pipe;
  // Each of these must be reported by spawn() itself, not as an exit code of a child. The argument
  // with an embedded NUL is refused, since as a C string it would reach the program as just "a".
  const Case cases[] = {
      {{}, {}, EINVAL},
      {{""}, {}, EINVAL},
      {{"/nonexistent/program"}, {}, ENOENT},
      {{"gp-no-such-program-anywhere"}, {}, ENOENT},
      {{"/bin/echo", std::string("a\0b", 3)}, {}, EINVAL},
      {{"/bin/true"}, piped, EINVAL},  // spawn() has nowhere to hand a pipe
  };
  for (const auto& c : cases) {
    const auto r = spawn(c.argv, nullptr, c.options);
    ASSERT_FALSE(r.ok()) << (c.argv.empty() ? "(empty)" : c.argv[0]);
    EXPECT_EQ(r.error().code, c.code) << r.error().message;
  }
}

TEST(ProcessTest, ChildStartsWithACleanSlate) {
  // A descriptor opened here without close-on-exec.
  const int leaked = ::open("/dev/null", O_RDONLY);
  // Descriptors 0 to 2 are the standard streams, which the child has anyway, so they would prove
  // nothing.
  ASSERT_GE(leaked, 3);
  const std::string check = "test -e /proc/self/fd/" + std::to_string(leaked) + " && echo open || echo closed";
  EXPECT_EQ(mustRun({"/bin/sh", "-c", check}).out, "closed\n");

  SpawnOptions keep;
  // With closing turned off the same check must answer "open", which shows that "closed" above
  // came from the closing and not from a faulty check.
  keep.closeOtherDescriptors = false;
  keep.output = StdStream::Pipe;
  auto child = start({"/bin/sh", "-c", check}, nullptr, keep);
  ASSERT_TRUE(child.ok());
  std::string out(16, '\0');
  // read() returns -1 on failure; clamping to 0 keeps that from becoming a huge size.
  out.resize(static_cast<std::size_t>(std::max<ssize_t>(0, ::read(child->stdoutFd, out.data(), out.size()))));
  ::close(child->stdoutFd);
  EXPECT_EQ(out, "open\n");
  EXPECT_EQ(*waitFor(child->pid, 20), 0);
  ::close(leaked);

  // A signal blocked in this thread is not blocked in the child.
  sigset_t term, old;
  sigemptyset(&term);
  sigaddset(&term, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &term, &old);
  const auto r = mustRun({"/bin/sh", "-c", "kill -TERM $$; echo survived"});
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
  EXPECT_EQ(r.signal, SIGTERM);
  EXPECT_EQ(r.out, "");
}

TEST(ProcessTest, WaitForReturnsExitCodesAndStopsLateChildren) {
  auto quick = spawn({"/bin/sh", "-c", "exit 7"});
  ASSERT_TRUE(quick.ok());
  EXPECT_EQ(*waitFor(*quick, 20), 7);

  auto signalled = spawn({"/bin/sh", "-c", "kill -KILL $$"});
  ASSERT_TRUE(signalled.ok());
  // waitFor() folds a signal into a single number, 128 + 9 = 137 for SIGKILL, where run() reports
  // exit code and signal separately.
  EXPECT_EQ(*waitFor(*signalled, 20), 128 + SIGKILL);

  auto slow = spawn({"/bin/sleep", "30"});
  ASSERT_TRUE(slow.ok());
  const auto late = waitFor(*slow, 0.1, 0.5);
  ASSERT_FALSE(late.ok());
  EXPECT_EQ(late.error().code, ETIMEDOUT);
  EXPECT_EQ(probe(*slow), ESRCH);  // stopped and reaped, not left a zombie

  // To waitpid() 0 and -1 stand for groups of children, not for one process, so they are refused
  // as pids.
  EXPECT_EQ(waitFor(0, 1).error().code, EINVAL);
  EXPECT_EQ(waitFor(-1, 1).error().code, EINVAL);
  EXPECT_EQ(waitFor(1, 1).error().code, ECHILD);  // not our child
}

TEST(ProcessTest, ProbeReportsExistenceWithErrno) {
  EXPECT_EQ(probe(::getpid()), 0);
  EXPECT_EQ(probe(0), ESRCH);
  EXPECT_EQ(probe(-1), ESRCH);
  EXPECT_NE(probe(1), ESRCH);  // init exists, whether or not we may signal it

  SpawnOptions group;
  group.newProcessGroup = true;
  auto child = spawn({"/bin/sleep", "30"}, nullptr, group);
  ASSERT_TRUE(child.ok());
  EXPECT_EQ(probe(*child), 0);
  // A child that leads its own group has a group id equal to its pid.
  EXPECT_EQ(::getpgid(*child), *child);
  ::kill(*child, SIGKILL);
  EXPECT_EQ(*waitFor(*child, 20), 128 + SIGKILL);
  // A dead child keeps its pid until it is reaped, so this holds only after waitFor().
  EXPECT_EQ(probe(*child), ESRCH);
}

}  // namespace
}  // namespace gp
