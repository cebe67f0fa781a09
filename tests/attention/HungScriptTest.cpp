// A terminal script that never ends, on the real run loop and real queue
// threads: the main loop keeps running while it hangs, the interpreter is
// stopped at its time-out and reaped, and the jump then finishes through the
// main queue.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cerrno>
#include <fstream>

#include "app/attention/EditorChannel.h"
#include "app/attention/TerminalTabJump.h"
#include "platform/foundation/Process.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/SystemClock.h"
#include "platform/foundation/ThreadQueueFactory.h"
#include "platform/system/ProcessScriptRunner.h"
#include "tests/attention/JumpFixture.h"

namespace gp::test {
namespace {

// Runs a terminal jump whose script interpreter hangs, to show that the caller is not held up and
// that the jump still completes. The jump hands its script to a queue thread and returns; the test
// then turns the loop in 0.05 s slices until the row is acknowledged, giving up after 8 s. Once
// the runner stops the interpreter, the jump acknowledges the row, asks for one refresh and rings
// the window. Time is real here, so durations are checked against ranges.
TEST(HungScript, IsStoppedAtItsTimeOutWhileTheMainLoopRuns) {
  TempDir dir;
  const std::string pidFile = dir.file("pids");
  // Set before the loop and the queues exist, since changing the environment while other threads
  // read it is not safe. The file named here is where the test later finds the process ids.
  ASSERT_EQ(::setenv("GP_HANG_PIDS", pidFile.c_str(), 1), 0);

  SystemClock clock;
  RunLoop loop(clock.media());
  ThreadQueueFactory queues;
  auto desktop = std::make_shared<SimulatedDesktop>();
  ASSERT_TRUE(desktop->addApplication({.pid = 700, .desktopId = "terminal", .name = "Terminal",
                                       .windows = {{.number = 90, .title = "zsh"}}})
                  .ok());
  DesktopServices services = makeSimulatedServices(desktop, loop);
  ProcessScriptRunner scripts(std::string(GP_FIXTURES_DIR) + "/attention/interpreters/hang.sh");
  MemoryDefaults defaults;
  NotificationCenter center{loop};
  AppSettings settings{defaults, center, dir.path(), [] { return std::vector<std::string>{"en"}; }};
  RecordingSystemLog log;
  FakeSessions sessions;
  CountingRequests requests;
  Acknowledgements acks;
  RecordingJumpRing ring;
  auto channel = EditorChannel::create({loop, clock.wall(), log, sessions, *services.workspace, dir.path(), dir.path()});
  // Everything the jump is given is declared above it and so outlives it.
  auto jump = TerminalTabJump::create(
      {loop, queues, scripts, *services.workspace, ring, *channel, acks, requests, settings, log});

  SessionRow row;
  row.cwd = dir.path();
  row.folder = "proj";
  row.shellPid = 4301;
  row.tty = "pts3";
  row.status = SessionStatus::done;
  row.terminalApp = TerminalApp::terminal;

  int ticks = 0;
  // Counts loop turns: a 2 s time-out has room for 40 ticks, of which the check below lets 8 go
  // missing.
  LoopHandle timer = loop.addTimer(0.05, true, [&] { ++ticks; });
  const double start = clock.mediaNow();
  jump->jump(row, channel->beginJump());
  EXPECT_LT(clock.mediaNow() - start, 0.1) << "the jump returns at once";
  while (!acks.entries().contains(row.id()) && clock.mediaNow() - start < 8) loop.runFor(0.05);
  const double took = clock.mediaNow() - start;
  timer.invalidate();
  ::unsetenv("GP_HANG_PIDS");

  EXPECT_TRUE(acks.entries().contains(row.id()));
  EXPECT_EQ(requests.refreshes, 1);
  EXPECT_GE(took, ProcessScriptRunner::kDefaultTimeout);
  EXPECT_LT(took, ProcessScriptRunner::kDefaultTimeout + 2);
  // The main loop kept turning the whole time: a tick every 0.05 s.
  EXPECT_GE(ticks, static_cast<int>(ProcessScriptRunner::kDefaultTimeout / 0.05) - 8);
  EXPECT_TRUE(log.contains("was stopped after 2 s")) << ::testing::PrintToString(log.lines());
  EXPECT_EQ(ring.calls, std::vector<std::string>{"window pid=700 terminal done pad=4 wid=- caption=1 proj/"});
  pid_t child = 0, shell = 0;
  std::ifstream(pidFile) >> child >> shell;
  // Still 0 if no ids were written, and then the probe below would prove nothing.
  ASSERT_GT(shell, 0);
  // A process that was killed but not reaped keeps its id, so only a reaped one gives ESRCH.
  EXPECT_EQ(probe(shell), ESRCH) << "stopped and reaped";
}

}  // namespace
}  // namespace gp::test
