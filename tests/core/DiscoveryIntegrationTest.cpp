// Discovery over the real process table: a process named "claude" on its own
// pseudo-terminal in a project folder, running a real tool shell, with the
// hook files of its terminal on disk.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "app/core/discovery/FileValues.h"
#include "app/core/discovery/SessionDiscovery.h"
#include "app/usage/EventsLog.h"
#include "platform/foundation/SystemClock.h"
#include "platform/system/ProcTable.h"
#include "platform/system/ProcStat.h"
#include "tests/core/CoreTestSupport.h"
#include "tests/support/TempDir.h"
#include "tests/core/ForkingClient.h"
#include "tests/core/PtyProcess.h"

namespace gp {
namespace {

// The real wall clock a few seconds ahead, so a tool shell started just now
// already counts as running (it must be more than a second old).
class AheadClock : public WallClock {
 public:
  double now() const override { return real_.wallNow() + 5; }

 private:
  SystemClock real_;
};

// How many parent queries reach the top of the chain from `pid`, or 0 past 64.
int stepsToTop(const ProcessTable& table, pid_t pid) {
  for (int steps = 1; steps <= 64; ++steps) {
    auto parent = table.parentPid(pid);
    if (!parent) return 0;
    if (*parent <= 1) return steps;
    pid = *parent;
  }
  return 0;
}

class RealSessionTest : public ::testing::Test {
 protected:
  RealSessionTest() {
    paths = DiscoveryPaths::underHome(home.path());
    EXPECT_TRUE(files::makeDirs(paths.dataDir).ok());
    EXPECT_TRUE(files::makeDirs(paths.sessionsDir).ok());
    EXPECT_TRUE(files::makeDirs(home.file("bin")).ok());
    EXPECT_TRUE(files::makeDirs(home.file("work/proj-alpha")).ok());
    project = test::realPath(home.file("work/proj-alpha"));
    claude = home.file("bin/claude");
    EXPECT_EQ(::symlink("/bin/sh", claude.c_str()), 0);
  }

  // Starts the session: a shell named claude that runs one tool shell and waits.
  void startSession() {
    std::string tool = ": " + home.path() + "/.claude/shell-snapshots/snapshot-sh-1-ab.sh && sleep 600; exit 0";
    std::string script = "/bin/sh -c '" + tool + "' & wait";
    session.emplace(claude, std::vector<std::string>{claude, "-c", script}, project,
                    std::vector<std::string>{"HOME=" + home.path(), "PATH=/usr/bin:/bin"});
    ASSERT_TRUE(session->started());
    tty = terminalNameFromPath(session->terminalPath());
    ASSERT_FALSE(tty.empty());
    // The tool shell shows up once both programs have started.
    ASSERT_TRUE(test::waitFor(10, [&] {
      for (pid_t child : table.children(session->pid())) {
        auto args = table.arguments(child);
        if (args && ProcessInspector::isToolShellCommand(*args)) return true;
      }
      return false;
    }));
  }

  void hook(const std::string& name, const std::string& content) {
    EXPECT_TRUE(files::writeAtomic(files::joinPath(paths.dataDir, name + tty), content).ok());
  }

  std::optional<SessionRow> rowOfSession(SessionDiscovery& discovery) {
    for (SessionRow& r : discovery.fetchRows()) {
      if (r.tty == tty) return r;
    }
    return std::nullopt;
  }

  test::TestDir home;
  DiscoveryPaths paths;
  std::string project, claude, tty;
  ProcTable table;
  AheadClock clock;
  test::SettingsHarness settings;
  EventsLog log;
  std::optional<test::PtyProcess> session;
};

TEST_F(RealSessionTest, FetchRowsFindsTheSession) {
  startSession();
  std::string transcript = home.write(
      "transcripts/s.jsonl",
      files::readFile(std::string(GP_FIXTURES_DIR) + "/claude-code/transcript-sample.jsonl", 1 << 20)
          .valueOr(""));
  // The hook last said "needs"; the tool shell started after that (the user approved).
  hook("state-", "needs\n");
  ASSERT_TRUE(files::setModificationTime(files::joinPath(paths.dataDir, "state-" + tty),
                                         table.startTime(session->pid()).valueOr(0) - 30).ok());
  hook("title-", "Wire the fixtures\n");
  hook("step-", "Bash: make test\n");
  hook("tp-", transcript + "\n");

  // The test program stands in for the hosting application.
  HostAppRegistry hosts;
  std::string self = table.executablePath(::getpid()).valueOr("");
  hosts.add(self, std::string(rawValue(EditorApp::windsurf)));
  SessionDiscovery::Options options;
  options.hosts = hosts;
  options.launchTime = clock.now() - 60;
  SessionDiscovery discovery(table, clock, settings.settings, log, paths, options);

  auto row = rowOfSession(discovery);
  ASSERT_TRUE(row) << "no row for " << tty;
  EXPECT_EQ(row->tty, tty);
  EXPECT_EQ(tty.rfind("pts", 0), 0u);
  EXPECT_EQ(row->cwd, project);
  EXPECT_EQ(row->folder, "proj-alpha");
  EXPECT_EQ(row->title, "proj-alpha");
  EXPECT_EQ(row->taskTitle, "Wire the fixtures");
  EXPECT_EQ(row->status, SessionStatus::working);
  EXPECT_EQ(row->step, "Bash: make test");
  EXPECT_EQ(row->shellPid, ::getpid());
  EXPECT_EQ(row->model, "Opus 5.5");
  EXPECT_EQ(row->ctxTokens, 10700);
  EXPECT_EQ(row->id(), "tty:" + tty + ":" + project + "#" + std::to_string(::getpid()));
  // The session process is one step below this program; the walk sees the
  // top only when the whole chain fits in its eight steps.
  int steps = stepsToTop(table, session->pid());
  if (steps >= 1 && steps <= HostAppResolver::kMaxSteps) {
    EXPECT_EQ(row->editor, EditorApp::windsurf);
    EXPECT_EQ(row->terminalApp, std::nullopt);
  } else {
    EXPECT_EQ(row->terminalApp, TerminalApp::terminal) << "a host not found is taken for a terminal";
  }

  // Finished before this run of the app: idle, except that the running tool
  // shell keeps it "done" and reports when that shell started.
  hook("state-", "done\n");
  ASSERT_TRUE(files::setModificationTime(files::joinPath(paths.dataDir, "state-" + tty), options.launchTime - 10).ok());
  row = rowOfSession(discovery);
  ASSERT_TRUE(row);
  EXPECT_EQ(row->status, SessionStatus::done);
  EXPECT_EQ(row->bgShells, 1);
  EXPECT_GT(row->bgShellsSince, 0);
  EXPECT_EQ(row->step, "");

  // Claude Code's own session file says it waits for the user.
  const std::string sessionFile = ".claude/sessions/" + std::to_string(session->pid()) + ".json";
  home.write(sessionFile, "{\"pid\":" + std::to_string(session->pid()) + ",\"status\":\"waiting\",\"statusUpdatedAt\":1}");
  row = rowOfSession(discovery);
  ASSERT_TRUE(row);
  EXPECT_EQ(row->status, SessionStatus::needs);
  // Or that it works again since the turn ended, with no hook to say so (a
  // compaction the user asked for).
  home.write(sessionFile, "{\"pid\":" + std::to_string(session->pid()) +
                              ",\"status\":\"busy\",\"statusUpdatedAt\":" +
                              std::to_string(static_cast<std::int64_t>(clock.now() * 1000)) + "}");
  row = rowOfSession(discovery);
  ASSERT_TRUE(row);
  EXPECT_EQ(row->status, SessionStatus::working);

  // The window: what the client said, else the long-context model's; a
  // resumed session's tokens include what it spent before.
  EXPECT_EQ(row->ctxLimit, 1000000);  // the transcript's model
  hook("ctxwin-", "200000\n");
  hook("carry-", "5000\n");
  row = rowOfSession(discovery);
  ASSERT_TRUE(row);
  EXPECT_EQ(row->ctxLimit, 200000);
  EXPECT_EQ(row->tokens, 5000);
  EXPECT_TRUE(row->tokensExact);

  // Gone from the process table, gone from the rows.
  session.reset();
  EXPECT_FALSE(rowOfSession(discovery));
}

}  // namespace
}  // namespace gp

namespace gp {
namespace {

// The same session driven by the real status hook: the session process runs
// the hook for each fixture event, as Claude Code would, and discovery reads
// what it wrote.
class HookDrivenSessionTest : public RealSessionTest {
 protected:
  void SetUp() override {
    hookProgram = std::string(GP_BINARY_DIR) + "/bin/glimmerpod-hook";
    if (::access(hookProgram.c_str(), X_OK) != 0) GTEST_SKIP() << "the status hook is not built";
    // The fixtures name the machine they were captured on; point them here.
    transcript = home.write("transcripts/s.jsonl", fixture("transcript-sample.jsonl"));
    for (const char* event : {"UserPromptSubmit", "PreToolUse", "PostToolUse", "Stop", "PermissionRequest"}) {
      std::string json = fixture(std::string("hook-payloads/") + event + ".json");
      replaceAll(json, "/home/dev/.claude/projects/-home-dev-proj/77f69e3e-3283-4419-ba31-d66c6daa532c.jsonl", transcript);
      replaceAll(json, "/home/dev/.claude/projects/-home-dev-proj/59fd1c6b-5936-4e91-a5b4-efd56fb3ea7e.jsonl", transcript);
      replaceAll(json, "/home/dev/proj", project);
      home.write(std::string("payloads/") + event + ".json", json);
    }
    home.write(".claude/glimmerpod/sound-done", "off");
    home.write(".claude/glimmerpod/sound-needs", "off");
  }

  static std::string fixture(const std::string& name) {
    return files::readFile(std::string(GP_FIXTURES_DIR) + "/claude-code/" + name, 1 << 20).valueOr("");
  }
  static void replaceAll(std::string& s, const std::string& from, const std::string& to) {
    for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size())) {
      s.replace(at, from.size(), to);
    }
  }

  // Runs the hook for each (word, event) inside the session, then waits until it is done.
  void runHooks(const std::vector<std::pair<std::string, std::string>>& events) {
    std::string line;
    for (const auto& [word, event] : events) {
      line += "'" + hookProgram + "' " + word + " < '" + home.file("payloads/" + event + ".json") + "'; ";
    }
    std::string marker = home.file("ran-" + std::to_string(++batch));
    ASSERT_TRUE(session->send(line + ": > '" + marker + "'\n"));
    ASSERT_TRUE(test::waitFor(10, [&] { return files::exists(marker); }));
  }

  std::string hookProgram, transcript;
  int batch = 0;
};

TEST_F(HookDrivenSessionTest, RowFollowsTheHookEvents) {
  // A session process that runs whatever is typed on its terminal.
  session.emplace(claude, std::vector<std::string>{claude, "-c", "while read -r cmd; do eval \"$cmd\"; done"},
                  project, std::vector<std::string>{"HOME=" + home.path(), "PATH=/usr/bin:/bin"});
  ASSERT_TRUE(session->started());
  tty = terminalNameFromPath(session->terminalPath());
  SessionDiscovery::Options options;
  options.hosts = HostAppRegistry();
  options.launchTime = clock.now() - 60;
  SessionDiscovery discovery(table, clock, settings.settings, log, paths, options);

  runHooks({{"working", "UserPromptSubmit"}, {"working", "PreToolUse"}});
  auto row = rowOfSession(discovery);
  ASSERT_TRUE(row) << "no row for " << tty;
  EXPECT_EQ(row->cwd, project);
  EXPECT_EQ(row->folder, "proj-alpha");
  EXPECT_EQ(row->title, "proj-alpha");
  EXPECT_EQ(row->status, SessionStatus::working);
  EXPECT_FALSE(row->taskTitle.empty());
  EXPECT_EQ(row->taskTitle, filevalues::readTrimmed(paths.dataDir + "/title-" + tty));
  EXPECT_EQ(row->model, "Opus 5.5");

  runHooks({{"working", "PostToolUse"}, {"done", "Stop"}});
  row = rowOfSession(discovery);
  ASSERT_TRUE(row);
  EXPECT_EQ(row->status, SessionStatus::done);
  EXPECT_EQ(row->step, "");
  EXPECT_TRUE(row->tokensExact);  // the "done" line of this terminal carried the turn's tokens
  EXPECT_GT(row->tokens, 0);
  EXPECT_GE(row->workSec, 0);

  // Waiting for approval, then approved: the tool shell that starts after
  // the state was written makes the session "working" again.
  runHooks({{"needs", "PermissionRequest"}});
  row = rowOfSession(discovery);
  ASSERT_TRUE(row);
  EXPECT_EQ(row->status, SessionStatus::needs);
  // The user answers a few seconds later. (Start times from the process table
  // are only accurate to the second, so an answer within the same second
  // could not be told apart.)
  ASSERT_TRUE(files::setModificationTime(paths.dataDir + "/state-" + tty, clock.now() - 10).ok());
  std::string tool = ": " + home.path() + "/.claude/shell-snapshots/snapshot-sh-1-ab.sh && sleep 600; exit 0";
  ASSERT_TRUE(session->send("/bin/sh -c '" + tool + "' &\n"));
  ASSERT_TRUE(test::waitFor(10, [&] {
    auto r = rowOfSession(discovery);
    return r && r->status == SessionStatus::working;
  }));
}

}  // namespace
}  // namespace gp

namespace gp {
namespace {

// Two real sessions, each forking children that linger before their exec, as
// the client's hook and tool commands do: the children carry the client's
// name, arguments and terminal until they exec, and then run a hook command,
// the client's own executable under another name, or the client itself. Two
// sessions give two rows throughout.
TEST_F(RealSessionTest, TheClientsChildrenAreNeverSessions) {
  ASSERT_TRUE(files::makeDirs(home.file("client")).ok());
  ASSERT_TRUE(files::makeDirs(home.file("work/proj-beta")).ok());
  const std::string client = home.file("client/claude");
  ASSERT_EQ(::symlink("/bin/bash", client.c_str()), 0);
  const std::vector<std::string> env = {"HOME=" + home.path(), "PATH=/usr/bin:/bin"};
  test::ForkingClient alpha(client, project, env, home.path());
  test::ForkingClient beta(client, test::realPath(home.file("work/proj-beta")), env, home.path());
  ASSERT_TRUE(alpha.started() && beta.started());

  SessionDiscovery::Options options;
  options.hosts = HostAppRegistry();
  options.launchTime = clock.now() - 60;
  SessionDiscovery discovery(table, clock, settings.settings, log, paths, options);
  // Every row of this test's folders, whatever else runs on the machine.
  const std::string mine = test::realPath(home.path()) + "/";
  auto rowsHere = [&] {
    std::vector<std::pair<std::string, std::string>> seen;
    for (const SessionRow& r : discovery.fetchRows()) {
      if (r.cwd.rfind(mine, 0) == 0) seen.emplace_back(r.tty, r.folder);
    }
    std::sort(seen.begin(), seen.end());
    return seen;
  };
  std::vector<std::pair<std::string, std::string>> expected = {{alpha.tty(), "proj-alpha"}, {beta.tty(), "proj-beta"}};
  std::sort(expected.begin(), expected.end());
  auto expectTwoSessions = [&](const char* when) {
    SCOPED_TRACE(when);
    EXPECT_EQ(rowsHere(), expected);
  };
  // Up once both have exec'd their shell.
  ASSERT_TRUE(test::waitFor(10, [&] { return rowsHere() == expected; }));

  const std::string quoted = "'" + client + "'";
  // "; true": a shell runs a lone command in its own place, which would not
  // stay named claude.
  ASSERT_EQ(alpha.fork({"/bin/sh -c 'sleep 60; true'", "-a rg " + quoted + " -c 'sleep 60; true'",
                        quoted + " -c 'sleep 60; true'"}).size(),
            3u);
  ASSERT_EQ(beta.fork({"/bin/sh -c 'sleep 60; true'"}).size(), 1u);
  expectTwoSessions("forked");
  expectTwoSessions("forked, a scan later");
  for (std::size_t i = 0; i < 3; ++i) {
    ASSERT_TRUE(alpha.release(i));
    expectTwoSessions("one more exec'd");
  }
  ASSERT_TRUE(beta.release(0));
  expectTwoSessions("all exec'd");
}

}  // namespace
}  // namespace gp
