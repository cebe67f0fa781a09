/*
 * Starts real child processes and checks that a ChildReaper collects the ended ones, hands their
 * exit codes to the handler and stops tracking them. Each test first waits for the exit itself, so
 * reapFinished() never races a child that is still ending.
 */
#include "platform/foundation/ChildReaper.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <map>

namespace gp {
namespace {

// Blocks until the child has exited but leaves it for the reaper to collect.
void awaitExitUnreaped(pid_t pid) {
  siginfo_t info{};
  ASSERT_EQ(::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT), 0);
}

TEST(ChildReaperTest, ReapsFinishedChildrenAndReportsTheirExit) {
  ChildReaper reaper;
  std::map<pid_t, int> exits;
  const auto record = [&](pid_t pid, int code) { exits[pid] = code; };
  auto ok = reaper.spawn({"/bin/true"}, nullptr, {}, record);
  auto failed = reaper.spawn({"/bin/sh", "-c", "exit 5"}, nullptr, {}, record);
  auto running = reaper.spawn({"/bin/sleep", "30"}, nullptr, {}, record);
  ASSERT_TRUE(ok.ok() && failed.ok() && running.ok());
  EXPECT_EQ(reaper.trackedCount(), 3u);

  awaitExitUnreaped(*ok);
  awaitExitUnreaped(*failed);
  EXPECT_EQ(reaper.reapFinished(), 2u);
  EXPECT_EQ(exits, (std::map<pid_t, int>{{*ok, 0}, {*failed, 5}}));
  EXPECT_TRUE(reaper.isTracked(*running));
  EXPECT_EQ(probe(*ok), ESRCH);  // no zombie left behind

  EXPECT_EQ(reaper.reapFinished(), 0u);  // nothing new: no blocking, no handler
  ::kill(*running, SIGTERM);
  awaitExitUnreaped(*running);
  EXPECT_EQ(reaper.reapFinished(), 1u);
  // Death by a signal is reported as 128 plus the signal number: SIGTERM is 15, so 143.
  EXPECT_EQ(exits[*running], 128 + SIGTERM);
  EXPECT_EQ(reaper.trackedCount(), 0u);
}

TEST(ChildReaperTest, ForgetsChildrenReapedElsewhereAndIgnoresBadPids) {
  ChildReaper reaper;
  bool called = false;
  auto pid = spawn({"/bin/true"});
  ASSERT_TRUE(pid.ok());
  reaper.track(*pid, [&](pid_t, int) { called = true; });
  // This wait takes the exit status, so the reaper can no longer learn it and must drop the entry
  // without calling the handler.
  ASSERT_EQ(*waitFor(*pid, 20), 0);  // someone else collected it
  EXPECT_EQ(reaper.reapFinished(), 0u);
  EXPECT_FALSE(called);
  EXPECT_EQ(reaper.trackedCount(), 0u);

  // Zero and negative numbers mean process groups to waitpid and kill, so they must not be
  // tracked.
  reaper.track(0);
  reaper.track(-5);
  EXPECT_EQ(reaper.trackedCount(), 0u);
  EXPECT_FALSE(reaper.spawn({"/nonexistent/program"}).ok());
  EXPECT_EQ(reaper.trackedCount(), 0u);
}

}  // namespace
}  // namespace gp
