/*
 * Checks how running processes are recognised and placed, against a fake process table and a clock
 * moved by hand. The argument filters tell interactive sessions and tool shells from other
 * commands. The inspector reads arguments, times and parents from the table and counts the tool
 * shells below a session. The resolver climbs parent pids from a session and uses the registry to
 * name the application that hosts it.
 */
#include <gtest/gtest.h>

#include "app/core/discovery/HostAppResolver.h"
#include "app/core/discovery/ProcessInspector.h"
#include "app/core/discovery/SessionDiscovery.h"
#include "platform/system/FakeProcessTable.h"
#include "tests/core/CoreTestSupport.h"

namespace gp {
namespace {

using Args = std::vector<std::string>;

// The last path part of the first argument must be exactly claude, so Claude, claude-code and node
// running a claude script fail. Options are compared as written: --type=renderer rules a process
// out, while --typed and -P do not.
TEST(ClaudeArguments, InteractiveFilter) {
  struct Case {
    Args args;
    bool interactive;
  } cases[] = {
      {{"/home/u/.local/bin/claude"}, true},
      {{"claude", "--resume"}, true},
      {{"/opt/x/claude", "--model", "opus"}, true},
      {{"claude", "-p", "hello"}, false},
      {{"claude", "--print"}, false},
      {{"claude", "--type=renderer"}, false},
      {{"claude", "daemon"}, false},
      {{"claude", "--bg-pty-host"}, false},
      {{"claude", "--bg-spare"}, false},
      {{"claude", "--output-format", "json"}, false},
      {{"claude", "--input-format", "stream-json"}, false},
      {{"--print"}, false},
      {{"/usr/bin/claude-code"}, false},
      {{"/usr/bin/node", "/usr/lib/claude"}, false},
      {{"Claude"}, false},
      {{}, false},
      {{"claude", "--typed"}, true},
      {{"claude", "-P"}, true},
  };
  for (const Case& c : cases) {
    std::string shown;
    for (const auto& a : c.args) shown += a + " ";
    EXPECT_EQ(SessionDiscovery::isInteractiveClaude(c.args), c.interactive) << shown;
  }
}

// A tool shell is sh, bash or zsh with -c as its second argument and a script that sources a shell
// snapshot. -lc does not match, and a command line that mentions a hook script is ruled out even
// with shell-snapshots in it.
TEST(ToolShells, ArgumentFilter) {
  const std::string snap = "source /home/u/.claude/shell-snapshots/snapshot-bash-1-a.sh && ls";
  struct Case {
    Args args;
    bool tool;
  } cases[] = {
      {{"/bin/bash", "-c", snap}, true},
      {{"/usr/bin/zsh", "-c", snap}, true},
      {{"sh", "-c", snap}, true},
      {{"/bin/bash", "-lc", snap}, false},
      {{"/bin/fish", "-c", snap}, false},
      {{"/bin/bash", "-c", "ls"}, false},
      {{"/bin/bash", snap}, false},
      {{"/bin/bash", "-c", snap, "/home/u/.claude/hooks/glimmerpod-status.sh"}, false},
      {{"/bin/bash", "-c", "/home/u/.claude/hooks/x.sh shell-snapshots/"}, false},
      {{}, false},
  };
  for (const Case& c : cases) {
    // The empty case has no first argument to print, hence the check before indexing.
    EXPECT_EQ(ProcessInspector::isToolShellCommand(c.args), c.tool) << (c.args.empty() ? "" : c.args[0]);
  }
}

class InspectorTest : public ::testing::Test {
 protected:
  static constexpr double kNow = 1'800'000'000.0;
  FakeProcessTable table;
  test::TestClock clock{kNow};
  ProcessInspector inspector{table, clock};
  const std::string snap = "source /h/.claude/shell-snapshots/snapshot-zsh-1.sh; make";
};

TEST_F(InspectorTest, ToolShellTimes) {
  table.put(100, 50, {"claude"}, "/p", "pts1", kNow - 100);
  table.put(101, 100, {"/bin/bash", "-c", snap}, "/p", "", kNow - 0.5);   // too young
  table.put(102, 100, {"/bin/bash", "-c", snap}, "/p", "", kNow - 30);
  table.put(103, 100, {"/bin/bash", "-c", snap}, "/p", "", kNow - 20);
  table.put(104, 100, {"/bin/bash", "-c", "ls"}, "/p", "", kNow - 40);    // not a tool shell
  table.put(105, 999, {"/bin/bash", "-c", snap}, "/p", "", kNow - 50);    // another parent
  // The result holds the count and the earliest start: 102 and 103 qualify, and 102 started first.
  EXPECT_EQ(inspector.runningToolShells(100, 0), (ToolShells{2, kNow - 30}));
  EXPECT_EQ(inspector.runningToolShells(100, kNow - 30), (ToolShells{1, kNow - 20}));  // strictly after
  // One microsecond earlier lets 102 in again. Doubles near 1.8e9 are about 0.24 microseconds
  // apart, so the difference survives.
  EXPECT_EQ(inspector.runningToolShells(100, kNow - 30.000001), (ToolShells{2, kNow - 30}));
  EXPECT_EQ(inspector.runningToolShells(100, kNow), (ToolShells{}));
  EXPECT_EQ(inspector.runningToolShells(0, 0), (ToolShells{}));
  EXPECT_EQ(inspector.runningToolShells(-3, 0), (ToolShells{}));
  clock.advance(2);
  // Shell 101 is now 2.5 seconds old instead of 0.5 and is counted as well.
  EXPECT_EQ(inspector.runningToolShells(100, 0).count, 3);
}

TEST_F(InspectorTest, ArgumentsAndProcessFacts) {
  table.put(7, 1, {"claude", "ok\xff", "after"}, "/w", "pts3", 123.5);
  // The byte 0xff is never valid in UTF-8. That argument is dropped whole, so "after" moves up to
  // index 1.
  EXPECT_EQ(inspector.processArgs(7), (Args{"claude", "after"}));
  EXPECT_TRUE(inspector.processArgs(8).empty());
  EXPECT_TRUE(inspector.processArgs(0).empty());
  EXPECT_EQ(inspector.processCWD(7), "/w");
  EXPECT_EQ(inspector.processStartEpoch(7), 123.5);
  EXPECT_EQ(inspector.processStartEpoch(8), std::nullopt);
  auto bsd = inspector.processBSDInfo(7);
  ASSERT_TRUE(bsd);
  EXPECT_EQ(bsd->ppid, 1);
  EXPECT_EQ(bsd->tty, "pts3");
  table.put(9, 1, {"claude"}, "/w");
  EXPECT_EQ(inspector.processBSDInfo(9)->tty, "");
  FakeProcessTable::Process hidden;
  hidden.info.pid = 10;
  hidden.arguments.reset();  // another user's process
  table.put(hidden);
  EXPECT_TRUE(inspector.processArgs(10).empty());
  // Pid 10 is listed although its arguments cannot be read.
  EXPECT_EQ(inspector.allPIDs(), (std::vector<std::int32_t>{7, 9, 10}));
}

class HostWalkTest : public ::testing::Test {
 protected:
  FakeProcessTable table;
  HostAppResolver resolver{table, HostAppRegistry::linuxDefaults()};
};

// The resolver keeps climbing after a match, and a later one replaces it. From 922 it meets xterm
// at 920 first and code at 911 and 910 after that, so the answer is code.
TEST_F(HostWalkTest, OutermostKnownApplication) {
  // systemd(1) > user manager(900) > terminal(901) > bash(902) > claude(903)
  table.put(900, 1, {"/usr/lib/systemd/systemd", "--user"});
  table.put(901, 900, {"/usr/libexec/gnome-terminal-server"});
  table.put(902, 901, {"bash"});
  table.put(903, 902, {"claude"});
  EXPECT_EQ(resolver.hostAppDesktopId(903), "terminal");
  // An editor's terminal: its pty host and main process both count as the editor.
  table.put(910, 900, {"/usr/share/code/code"});
  table.put(911, 910, {"/usr/share/code/code", "--type=utility"});
  table.put(912, 911, {"/bin/bash"});
  table.put(913, 912, {"claude"});
  EXPECT_EQ(resolver.hostAppDesktopId(913), "code");
  // A terminal opened from the editor's shell is inside the editor: the outer one wins.
  table.put(920, 912, {"xterm"});
  table.put(921, 920, {"bash"});
  table.put(922, 921, {"claude"});
  EXPECT_EQ(resolver.hostAppDesktopId(922), "code");
  // Cursor, and a multiplexer whose server has detached from every terminal.
  table.put(930, 1, {"/opt/cursor/cursor"});
  table.put(931, 930, {"zsh"});
  table.put(932, 931, {"claude"});
  EXPECT_EQ(resolver.hostAppDesktopId(932), "cursor");
  // This server's ancestors are 900 and 1, with no terminal among them, so the answer "terminal"
  // comes from the tmux process itself.
  FakeProcessTable::Process tmux;
  tmux.info.pid = 940;
  tmux.info.parentPid = 900;
  tmux.info.command = "tmux: server";
  tmux.arguments = Args{"tmux: server"};
  tmux.executablePath = "/usr/bin/tmux";
  table.put(tmux);
  table.put(941, 940, {"bash"});
  table.put(942, 941, {"claude"});
  EXPECT_EQ(resolver.hostAppDesktopId(942), "terminal");
}

TEST_F(HostWalkTest, UnknownBrokenOrTooDeep) {
  table.put(50, 1, {"sshd"});
  table.put(51, 50, {"bash"});
  table.put(52, 51, {"claude"});
  EXPECT_EQ(resolver.hostAppDesktopId(52), std::nullopt);
  table.put(60, 1, {"claude"});  // orphan: no ancestor at all
  EXPECT_EQ(resolver.hostAppDesktopId(60), std::nullopt);
  table.put(70, 71, {"claude"});  // parent gone
  EXPECT_EQ(resolver.hostAppDesktopId(70), std::nullopt);
  // kitty, then a chain of shells.
  table.put(100, 1, {"kitty"});
  // Pids 101 to 108 each hang below the one before. From 110 the walk sees 110, then 106 down to
  // 101, then kitty at 100, which makes eight. Starting at 111 adds 107, and kitty would be the
  // ninth.
  for (int i = 1; i <= 8; ++i) table.put(100 + i, 100 + i - 1, {"bash"});
  table.put(110, 106, {"claude"});  // the eighth query reaches the top
  EXPECT_EQ(resolver.hostAppDesktopId(110), "terminal");
  table.put(111, 107, {"claude"});  // the ninth would
  EXPECT_EQ(resolver.hostAppDesktopId(111), std::nullopt);
  table.put(80, 81, {"claude"});  // a loop in a damaged table ends
  table.put(81, 80, {"bash"});
  EXPECT_EQ(resolver.hostAppDesktopId(80), std::nullopt);
}

// A key with slashes matches that exact path, so /elsewhere/term is not found. A bare name matches
// the last part of the path in the second argument, or the third argument.
TEST(HostRegistry, LookupOrderAndInjection) {
  HostAppRegistry r;
  EXPECT_EQ(r.lookup("/usr/bin/code", "code", "code"), std::nullopt);
  r.add("/opt/special/term", "com.googlecode.iterm2");
  r.add("code", "code");
  EXPECT_EQ(r.lookup("/opt/special/term", "", ""), "com.googlecode.iterm2");
  EXPECT_EQ(r.lookup("/elsewhere/term", "", ""), std::nullopt);
  EXPECT_EQ(r.lookup("", "/usr/bin/code", ""), "code");
  EXPECT_EQ(r.lookup("", "", "code"), "code");
  r.remove("code");
  EXPECT_EQ(r.lookup("", "", "code"), std::nullopt);
  FakeProcessTable table;
  FakeProcessTable::Process p;
  p.info.pid = 5;
  // Linux adds this suffix to the executable link of a process whose file has been removed or
  // replaced, as an upgrade does. It has to be cut off for the name to match.
  p.executablePath = "/usr/share/windsurf/windsurf (deleted)";
  table.put(p);
  EXPECT_EQ(HostAppRegistry::linuxDefaults().desktopIdOf(table, 5), "windsurf");
}

}  // namespace
}  // namespace gp
