#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>

#include "app/core/desktop/DesktopRowSource.h"
#include "app/core/discovery/SessionDiscovery.h"
#include "app/usage/EventsLog.h"
#include "platform/system/FakeFileEvents.h"
#include "platform/system/FakeProcessTable.h"
#include "tests/core/CoreTestSupport.h"

namespace gp {
namespace {

constexpr double kDiscoveryNow = 1'800'000'000.0;
constexpr double kLaunch = kDiscoveryNow - 3600;

class FakeDesktop : public DesktopRowSource {
 public:
  std::vector<SessionRow> desktopRows() override {
    ++calls;
    std::vector<SessionRow> out;
    for (auto [cwd, wid] : {std::pair{"Claude App", 11u}, std::pair{"Claude Design", 12u}}) {
      SessionRow r;
      r.title = r.folder = r.cwd = cwd;
      r.isDesktop = true;
      r.desktopWid = wid;
      r.status = SessionStatus::idle;
      out.push_back(r);
    }
    return out;
  }
  int calls = 0;
};

class DiscoveryTest : public ::testing::Test {
 protected:
  DiscoveryTest() {
    EXPECT_TRUE(files::makeDirs(paths.dataDir).ok());
    EXPECT_TRUE(files::makeDirs(paths.sessionsDir).ok());
    hosts.add("gnome-terminal-server", "terminal");
    hosts.add("code", "code");
    table.put(2, 1, {"/usr/libexec/gnome-terminal-server"});
    table.put(3, 1, {"/usr/share/code/code"});
  }

  // A shell under the terminal (or the editor) and a session in it.
  void session(pid_t shell, pid_t claude, const std::string& cwd, const std::string& tty,
               std::vector<std::string> args = {"/home/u/.local/bin/claude"}, pid_t host = 2) {
    table.put(shell, host, {"bash"}, "/", tty, kDiscoveryNow - 7200);
    table.put(claude, shell, std::move(args), cwd, tty, kDiscoveryNow - 600);
  }
  void hook(const std::string& name, const std::string& content) {
    EXPECT_TRUE(files::writeAtomic(files::joinPath(paths.dataDir, name), content).ok());
  }
  void event(const std::string& json) {
    std::string log = files::readFile(paths.eventsLog, 1 << 20).valueOr("");
    EXPECT_TRUE(files::writeAtomic(paths.eventsLog, log + json + "\n").ok());
  }
  SessionDiscovery& discovery() {
    if (!discovery_) {
      SessionDiscovery::Options o;
      o.launchTime = kLaunch;
      o.hosts = hosts;
      o.desktop = &desktop;
      discovery_.emplace(table, clock, settings.settings, log, paths, o);
    }
    return *discovery_;
  }
  std::vector<SessionRow> rows() { return discovery().fetchRows(); }
  // A discovery over a change stream of its own, which `events` then names.
  std::unique_ptr<SessionDiscovery> watchedDiscovery() {
    SessionDiscovery::Options o;
    o.launchTime = kLaunch;
    o.makeFileEvents = [this] {
      auto stream = std::make_unique<FakeFileEvents>();
      events = stream.get();
      return stream;
    };
    return std::make_unique<SessionDiscovery>(table, clock, settings.settings, log, paths, o);
  }
  static const SessionRow* find(const std::vector<SessionRow>& rows, const std::string& tty) {
    auto it = std::find_if(rows.begin(), rows.end(), [&](const SessionRow& r) { return r.tty == tty; });
    return it == rows.end() ? nullptr : &*it;
  }

  test::SettingsHarness settings;
  test::TestDir home;
  DiscoveryPaths paths = DiscoveryPaths::underHome(home.path());
  FakeProcessTable table;
  test::TestClock clock{kDiscoveryNow};
  EventsLog log;
  HostAppRegistry hosts;
  FakeDesktop desktop;
  std::optional<SessionDiscovery> discovery_;
  FakeFileEvents* events = nullptr;
};

TEST_F(DiscoveryTest, TitlesAndNumbers) {
  session(110, 111, "/w/app", "pts1");
  session(120, 121, "/w/lib", "pts2");
  session(130, 131, "/w/tool", "pts3");
  session(140, 141, "/w/app", "pts4");
  session(150, 151, "/w/web", "pts5");
  settings.settings.hide("Claude App");
  settings.settings.hide("Claude Design");
  auto r = rows();
  ASSERT_EQ(r.size(), 5u);
  std::vector<std::string> titles;
  for (const SessionRow& row : r) titles.push_back(row.title);
  EXPECT_EQ(titles, (std::vector<std::string>{"app · 01", "lib", "tool", "app · 04", "web"}));
  EXPECT_EQ(r[3].seq, 4);
  EXPECT_EQ(r[3].folder, "app");
  EXPECT_EQ(r[3].shellPid, 140);
  EXPECT_EQ(r[3].id(), "tty:pts4:/w/app#140");
  EXPECT_EQ(desktop.calls, 0);  // both pseudo-folders hidden: the watcher is not asked
}

TEST_F(DiscoveryTest, WhichProcessesCount) {
  session(110, 111, "/w/a", "pts1");
  session(120, 121, "/w/b", "pts2", {"claude", "-p", "/usage"});
  session(130, 131, "/w/c", "pts3", {"/usr/bin/claude", "daemon"});
  session(140, 141, "/w/d", "pts4", {"claude", "--type=renderer"});
  session(150, 151, "/w/hidden", "pts5");
  session(160, 161, "", "pts6");
  table.put(170, 1, {"/usr/bin/node", "claude"}, "/w/e");
  settings.settings.hide("/w/hidden");
  settings.settings.hide("Claude Design");
  auto r = rows();
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[0].cwd, "/w/a");
  EXPECT_EQ(r[0].terminalApp, TerminalApp::terminal);
  EXPECT_EQ(r[1].cwd, "Claude App");  // desktop rows come last; hidden ones are dropped
  EXPECT_EQ(desktop.calls, 1);
  settings.settings.unhide("/w/hidden");
  r = rows();
  EXPECT_TRUE(find(r, "pts5"));
}

TEST_F(DiscoveryTest, FullRowFromEverySource) {
  session(110, 111, "/w/app/src", "pts1", {"/home/u/.local/bin/claude"}, 3);
  hook("state-pts1", "working\n");
  hook("title-pts1", "Refactor the parser\n");
  hook("step-pts1", "Running tests\n");
  hook("bg-pts1", "one\ntwo\n");
  hook("agents-pts1", "{\"id\":\"a1\",\"type\":\"explore\",\"tokens\":500}\n");
  hook("agent-step-pts1-a1", "grep\n");
  hook("ctx-pts1", "999\n");
  std::string transcript = home.write("t/s1.jsonl",
      R"({"type":"assistant","message":{"model":"claude-sonnet-4-5-20250929","usage":{"input_tokens":40000,"cache_read_input_tokens":10000}}})" "\n");
  home.write("t/s1/subagents/agent-a1.jsonl",
      R"({"type":"assistant","message":{"usage":{"input_tokens":2000}}})" "\n");
  hook("tp-pts1", transcript);
  home.write(".claude.json", R"({"projects":{"/w/app":{"lastTotalInputTokens":5,"lastModelUsage":{"claude-opus-4[1m]":{}}}}})");
  const auto ts = static_cast<std::int64_t>(kDiscoveryNow);
  event(R"({"ts":)" + std::to_string(ts - 400) + R"(,"date":"d","event":"run","project":"/w/app/src","tty":"pts1"})");
  event(R"({"ts":)" + std::to_string(ts - 300) + R"(,"date":"d","event":"done","project":"/w/app/src","tty":"pts1","tok_in":10,"tok_out":20,"tok_cache_w":30,"tok_cache_r":40,"model":"claude-haiku-4-5"})");
  event(R"({"ts":)" + std::to_string(ts - 100) + R"(,"date":"d","event":"run","project":"/w/app/src","tty":"pts1"})");
  event(R"({"ts":)" + std::to_string(ts - 50) + R"(,"date":"d","event":"done","project":"/x","tty":"pts9","tok_in":7})");
  event(R"({"ts":)" + std::to_string(ts - 5000) + R"(,"date":"d","event":"done","project":"/w","tty":"pts1","tok_in":1000})");

  auto r = rows();
  const SessionRow* row = find(r, "pts1");
  ASSERT_TRUE(row);
  EXPECT_EQ(row->status, SessionStatus::working);
  EXPECT_EQ(row->taskTitle, "Refactor the parser");
  EXPECT_EQ(row->display(), "Refactor the parser");
  EXPECT_EQ(row->step, "Running tests");
  EXPECT_EQ(row->workSec, 100 + 100);  // one closed run and the open one up to now
  EXPECT_EQ(row->tokens, 100);         // the event before the process started is outside
  EXPECT_TRUE(row->tokensExact);
  EXPECT_EQ(row->ctxTokens, 50000);
  EXPECT_EQ(row->ctxLimit, 1000000);  // inherited from the parent project
  EXPECT_EQ(row->model, "Sonnet 4.5");
  ASSERT_EQ(row->agents.size(), 1u);
  EXPECT_EQ(row->agents[0].step, "grep");
  EXPECT_EQ(row->agents[0].ctxTokens, 2000);
  EXPECT_EQ(row->agents[0].ctxLimit, 1000000);
  EXPECT_EQ(row->bgAgents, 1);
  EXPECT_EQ(row->terminalApp, std::nullopt);
  EXPECT_EQ(row->editor, EditorApp::vscode);

  // Without a transcript: the "ctx-" figure and the last done model; without
  // events in the window: the project total, inexact.
  ASSERT_TRUE(files::remove(paths.dataDir + "/tp-pts1").ok());
  hook("state-pts1", "needs");
  hook("clear-boundary-pts1", std::to_string(kDiscoveryNow - 10));
  hook("agents-pts1", "");
  r = rows();
  row = find(r, "pts1");
  EXPECT_EQ(row->status, SessionStatus::needs);
  EXPECT_EQ(row->step, "");
  EXPECT_EQ(row->ctxTokens, 999);
  EXPECT_EQ(row->model, "Haiku 4.5");
  EXPECT_EQ(row->workSec, 0);
  EXPECT_EQ(row->tokens, 0);  // no project total for exactly /w/app/src
  EXPECT_FALSE(row->tokensExact);
  EXPECT_EQ(row->bgAgents, 2);  // the roster is empty, so "bg-" counts
}

TEST_F(DiscoveryTest, StatusSourcesCombine) {
  session(110, 111, "/w/a", "pts1");
  session(120, 121, "/w/b", "pts2");
  session(130, 131, "/w/c", "pts3");
  hook("state-pts1", "needs");
  home.touch(".claude/glimmerpod/state-pts1", kDiscoveryNow - 60);
  table.put(112, 111, {"/bin/bash", "-c", "source /h/.claude/shell-snapshots/s.sh; make"}, "/w/a", "", kDiscoveryNow - 30);
  hook("state-pts2", "done");
  home.touch(".claude/glimmerpod/state-pts2", kLaunch - 1);
  table.put(122, 121, {"/bin/zsh", "-c", "x shell-snapshots/y"}, "/w/b", "", kDiscoveryNow - 20);
  hook("state-pts3", "working");
  home.touch(".claude/glimmerpod/state-pts3", kDiscoveryNow - 60);
  home.write(".claude/sessions/131.json", R"({"pid":131,"status":"idle","statusUpdatedAt":)" +
                                               std::to_string(static_cast<std::int64_t>(kDiscoveryNow - 10) * 1000) + "}");
  auto r = rows();
  EXPECT_EQ(find(r, "pts1")->status, SessionStatus::working);
  const SessionRow* b = find(r, "pts2");
  EXPECT_EQ(b->status, SessionStatus::done);
  EXPECT_EQ(b->bgShells, 1);
  EXPECT_EQ(b->bgShellsSince, kDiscoveryNow - 20);
  EXPECT_EQ(find(r, "pts3")->status, SessionStatus::paused);
}

TEST_F(DiscoveryTest, ADoneFromBeforeTheLaunchIsIdleWhateverTheClockDoesAfterIt) {
  // The hook stamps its files with the system clock, which this test moves.
  auto writeState = [&](const std::string& tty, const std::string& word, double at) {
    hook("state-" + tty, word);
    home.touch(".claude/glimmerpod/state-" + tty, at);
  };
  session(110, 111, "/w/a", "pts1");
  session(120, 121, "/w/b", "pts2");
  session(130, 131, "/w/c", "pts3");
  writeState("pts1", "done", kLaunch - 100);  // finished before the app started
  writeState("pts2", "working", kLaunch - 50);
  writeState("pts3", "done", kLaunch + 1);  // between the launch and the first scan
  auto r = rows();
  EXPECT_EQ(find(r, "pts1")->status, SessionStatus::idle);
  EXPECT_EQ(find(r, "pts2")->status, SessionStatus::working);
  EXPECT_EQ(find(r, "pts3")->status, SessionStatus::done);

  // The clock is set back an hour; the sessions finish after that, their
  // files stamped before the launch's moment.
  clock.set(kLaunch - 3600);
  writeState("pts2", "done", clock.now() + 5);
  r = rows();
  EXPECT_EQ(find(r, "pts1")->status, SessionStatus::idle) << "still the file from before the launch";
  EXPECT_EQ(find(r, "pts2")->status, SessionStatus::done);
  writeState("pts1", "done", clock.now() + 10);
  EXPECT_EQ(find(rows(), "pts1")->status, SessionStatus::done);
}

TEST_F(DiscoveryTest, SessionWithoutTerminalReadsNoTerminalData) {
  table.put(110, 2, {"bash"}, "/", "", kDiscoveryNow - 7200);
  table.put(111, 110, {"claude"}, "/w/a", "", kDiscoveryNow - 600);
  for (const char* prefix : {"state-", "title-", "step-", "ctx-", "agents-", "bg-"}) hook(prefix, "needs\n");
  event(R"({"ts":)" + std::to_string(static_cast<std::int64_t>(kDiscoveryNow) - 10) +
        R"(,"date":"d","event":"done","project":"/w/a","tty":"","tok_in":50})");
  auto r = rows();
  ASSERT_FALSE(r.empty());
  EXPECT_EQ(r[0].tty, "");
  EXPECT_EQ(r[0].status, SessionStatus::idle);
  EXPECT_EQ(r[0].taskTitle, "");
  EXPECT_EQ(r[0].ctxTokens, 0);
  EXPECT_EQ(r[0].tokens, 0);
  EXPECT_EQ(r[0].bgAgents, 0);
  EXPECT_TRUE(r[0].agents.empty());
}

TEST_F(DiscoveryTest, UnreadableProcessDetails) {
  FakeProcessTable::Process p;
  p.info.pid = 200;
  p.arguments = std::vector<std::string>{"claude"};
  p.currentDirectory.reset();  // another user's process
  table.put(p);
  table.put(201, 999, {"claude"}, "/w/x", "pts7", kDiscoveryNow);  // its parent is gone
  settings.settings.hide("Claude App");
  settings.settings.hide("Claude Design");
  auto r = rows();
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].cwd, "/w/x");
  EXPECT_EQ(r[0].shellPid, 999);
  EXPECT_EQ(r[0].terminalApp, TerminalApp::terminal) << "a host unknown is no editor";
  EXPECT_EQ(r[0].editor, EditorApp::vscode);
}

TEST_F(DiscoveryTest, AnUnknownHostIsTakenForATerminalNeverAnEditor) {
  table.put(4, 1, {"/usr/sbin/sshd"});
  table.put(5, 1, {"/opt/odd/oddterm"});
  session(110, 111, "/w/ssh", "pts1", {"/home/u/.local/bin/claude"}, 4);
  session(120, 121, "/w/odd", "pts2", {"/home/u/.local/bin/claude"}, 5);
  session(130, 131, "/w/term", "pts3", {"/home/u/.local/bin/claude"}, 2);
  session(140, 141, "/w/code", "pts4", {"/home/u/.local/bin/claude"}, 3);
  settings.settings.hide("Claude App");
  settings.settings.hide("Claude Design");
  auto r = rows();
  EXPECT_EQ(find(r, "pts1")->terminalApp, TerminalApp::terminal) << "over ssh";
  EXPECT_EQ(find(r, "pts2")->terminalApp, TerminalApp::terminal) << "an unlisted terminal";
  EXPECT_EQ(find(r, "pts3")->terminalApp, TerminalApp::terminal);
  EXPECT_EQ(find(r, "pts4")->terminalApp, std::nullopt) << "the editor's own session";
  EXPECT_EQ(find(r, "pts4")->editor, EditorApp::vscode);
}


// The terminal's own environment names the editor however it was installed
// or started; a terminal program that shows the session names itself.
TEST_F(DiscoveryTest, AnEditorIsKnownByItsTerminalsEnvironmentWhateverRunsAboveIt) {
  auto withEnvironment = [&](pid_t pid, std::vector<std::string> env) {
    auto p = table.get(pid);
    ASSERT_TRUE(p);
    p->environment = std::move(env);
    table.put(*p);
  };
  // code-server started in a terminal, shown by a browser.
  table.put(6, 2, {"/usr/lib/code-server/lib/node", "/usr/lib/code-server"});
  session(110, 111, "/w/served", "pts1", {"/home/u/.local/bin/claude"}, 6);
  withEnvironment(111, {"TERM_PROGRAM=vscode", "VSCODE_PROXY_URI=./proxy/{{port}}"});
  // Cursor run from an AppImage, its process named after the image.
  table.put(7, 1, {"/tmp/.mount_Cursor8aXk2/AppRun"});
  session(120, 121, "/w/cursor", "pts2", {"/home/u/.local/bin/claude"}, 7);
  withEnvironment(121, {"TERM_PROGRAM=vscode", "CURSOR_TRACE_ID=8e7c"});
  // tmux started inside the editor's terminal keeps its variables.
  session(130, 131, "/w/tmux", "pts3", {"/home/u/.local/bin/claude"}, 2);
  withEnvironment(131, {"TERM_PROGRAM=tmux", "VSCODE_GIT_IPC_HANDLE=/run/user/1000/vscode-git-1.sock"});
  settings.settings.hide("Claude App");
  settings.settings.hide("Claude Design");
  for (int scan = 0; scan < 2; ++scan) {  // the second from what the first learnt
    auto r = rows();
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(find(r, "pts1")->terminalApp, std::nullopt) << "not the terminal that started code-server";
    EXPECT_EQ(find(r, "pts1")->editor, EditorApp::vscode);
    EXPECT_TRUE(find(r, "pts1")->editorInBrowser);
    EXPECT_EQ(find(r, "pts2")->terminalApp, std::nullopt);
    EXPECT_EQ(find(r, "pts2")->editor, EditorApp::cursor);
    EXPECT_FALSE(find(r, "pts2")->editorInBrowser);
    EXPECT_EQ(find(r, "pts3")->terminalApp, TerminalApp::terminal);
  }
}

// Scans read only what may have changed; a program that changed under a known
// process id must still be told apart from the one the last scan saw.
TEST_F(DiscoveryTest, LaterScansSeeProgramsThatChangedUnderAKnownId) {
  struct Case {
    const char* name;
    std::vector<std::string> before;  // the process's arguments at the first scan
    std::vector<std::string> after;   // at the second
    double restartedBy;               // 0: the same process (an exec); else started again later
    bool rowAfter;
  };
  const std::vector<std::string> claude = {"/home/u/.local/bin/claude"};
  const Case cases[] = {
      {"the shell execs claude", {"bash"}, claude, 0, true},
      {"caught in its exec, then claude", {}, claude, 0, true},
      {"the id is reused by another program", claude, {"/usr/bin/vim"}, 30, false},
      {"the id is reused by a non-interactive claude", claude, {"/usr/bin/claude", "-p", "hi"}, 30, false},
      {"the id is reused by another session", claude, {"/opt/claude/bin/claude", "--resume"}, 30, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    discovery_.reset();
    table.put(20, 2, {"bash"}, "/", "pts5", kDiscoveryNow - 7200);
    auto put = [&](const std::vector<std::string>& args, double start) {
      FakeProcessTable::Process p = *table.get(20);
      p.info.pid = 21;
      p.info.parentPid = 20;
      p.info.startTime = start;
      p.info.command = args.empty() ? "claude" : std::string(files::baseName(args.front())).substr(0, 15);
      p.arguments = args;
      p.currentDirectory = "/w/app";
      table.put(p);
    };
    put(c.before, kDiscoveryNow - 600);
    bool rowBefore = find(rows(), "pts5") != nullptr;
    EXPECT_EQ(rowBefore, c.before == claude);
    put(c.after, kDiscoveryNow - 600 + c.restartedBy);
    EXPECT_EQ(find(rows(), "pts5") != nullptr, c.rowAfter);
  }
}

// The client runs its hook and tool commands as children of its own. Between
// fork and exec such a child carries the client's name and arguments (and
// its terminal, until it detaches); once exec'd it may run the client's own
// executable again under another name, or a command may start the client.
// None of them is a session: two sessions, each with such children, give two
// rows, before, while and after the children exec, whether the scan lists the
// table or follows the known sessions without listing it.
TEST_F(DiscoveryTest, TheClientsOwnChildrenAreNeverSessions) {
  auto made = watchedDiscovery();
  SessionDiscovery& watched = *made;
  settings.settings.hide("Claude App");
  settings.settings.hide("Claude Design");
  const std::vector<std::string> client = {"/home/u/.local/bin/claude"};
  session(110, 111, "/w/app", "pts1");
  session(120, 121, "/w/app", "pts2", {"/home/u/.local/bin/claude", "--resume"});
  auto check = [&](const char* when) {
    SCOPED_TRACE(when);
    auto r = watched.fetchRows();
    ASSERT_EQ(r.size(), 2u);
    ASSERT_TRUE(find(r, "pts1") && find(r, "pts2"));
    EXPECT_EQ(find(r, "pts1")->shellPid, 110);
    EXPECT_EQ(find(r, "pts1")->title, "app · 01");
    EXPECT_EQ(find(r, "pts2")->shellPid, 120);
    EXPECT_EQ(find(r, "pts2")->title, "app · 02");
  };
  check("alone");

  // A child of the client as it forks: its parent's everything, a moment old.
  auto forked = [&](pid_t pid, pid_t parent, const std::string& tty) {
    FakeProcessTable::Process p = *table.get(parent);
    p.info.pid = pid;
    p.info.parentPid = parent;
    p.info.startTime = kDiscoveryNow - 0.2;
    p.info.forkedWithoutExec = true;
    p.info.terminalName = tty;
    table.put(p);
  };
  forked(112, 111, "pts1");
  forked(113, 111, "pts1");
  forked(122, 121, "pts2");
  check("children forked");
  check("children forked, a scan later");
  // One forked as its client ends (the hook of the session's end) has lost
  // its parent before its exec.
  forked(123, 121, "pts2");
  FakeProcessTable::Process orphan = *table.get(123);
  orphan.info.parentPid = 1;
  table.put(orphan);
  clock.advance(SessionDiscovery::kMaxSecondsUnlisted);  // nothing announces it: the next listing sees it
  check("an orphan not exec'd yet");
  table.remove(123);

  // They exec: a hook command (detached from the terminal), the client's own
  // executable under another name, and the client itself, run by a command.
  auto execs = [&](pid_t pid, std::vector<std::string> args, const std::string& command) {
    FakeProcessTable::Process p = *table.get(pid);
    p.info.forkedWithoutExec = false;
    p.info.command = command;
    p.info.terminalName.clear();
    p.info.terminalDevice = 0;
    p.arguments = std::move(args);
    table.put(p);
  };
  execs(112, {"/bin/sh", "-c", "/home/u/.claude/hooks/status.sh working"}, "sh");
  execs(113, {"rg", "--files", "/w/app"}, "claude");
  execs(122, client, "claude");
  check("children exec'd");
  // What a command of the session starts, however deep, is no session either.
  table.put(114, 112, {"/bin/bash", "-c", "claude"}, "/w/app", "", kDiscoveryNow - 0.1);
  table.put(115, 114, client, "/w/app", "pts1", kDiscoveryNow - 0.1);
  check("a command starts the client");
  clock.advance(SessionDiscovery::kMaxSecondsUnlisted);
  check("listed again");

  // A session's row goes when the session does, never with its children.
  for (pid_t child : {112, 113, 114, 115}) table.remove(child);
  check("children ended");
  table.remove(122);
  table.remove(121);
  auto r = watched.fetchRows();
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].tty, "pts1");
  EXPECT_EQ(r[0].title, "app");
}

// Between the listing and the reads a process may end: it yields no row and
// spoils nothing for the others.
TEST_F(DiscoveryTest, AProcessEndingDuringTheScanYieldsNoRow) {
  session(10, 11, "/w/app", "pts1");
  session(12, 13, "/w/lib", "pts2");
  FakeProcessTable::Process gone = *table.get(13);
  gone.arguments = std::vector<std::string>{"/home/u/.local/bin/claude"};
  gone.currentDirectory = std::nullopt;  // its folder can no longer be read
  table.put(gone);
  auto r = rows();
  EXPECT_TRUE(find(r, "pts1"));
  EXPECT_FALSE(find(r, "pts2"));
  table.remove(11);
  r = rows();
  EXPECT_FALSE(find(r, "pts1"));
}

// A scan that is told to stop gives up between two processes and keeps only
// what it has: the app ends without waiting for a whole scan.
TEST_F(DiscoveryTest, AStoppedScanGivesUpBetweenProcesses) {
  for (pid_t pid = 100; pid < 160; ++pid) table.put(pid, 1, {"/usr/bin/worker"}, "/", "", kDiscoveryNow - 5000);
  session(200, 201, "/w/app", "pts1");
  std::atomic<bool> stop{false};
  // Arguments are read once per process; the tenth read raises the flag.
  class Counting : public FakeProcessTable {
   public:
    std::atomic<bool>* stop = nullptr;
    mutable int reads = 0;
    Expected<std::vector<std::string>> arguments(pid_t pid) const override {
      if (++reads == 10) stop->store(true);
      return FakeProcessTable::arguments(pid);
    }
  } counting;
  for (pid_t pid : table.allPids()) counting.put(*table.get(pid));
  counting.stop = &stop;
  SessionDiscovery::Options o;
  o.launchTime = kLaunch;
  o.stop = &stop;
  SessionDiscovery stoppable(counting, clock, settings.settings, log, paths, o);
  EXPECT_TRUE(stoppable.fetchRows().empty());
  EXPECT_EQ(counting.reads, 10);

  stop = false;
  EXPECT_EQ(stoppable.fetchRows().size(), 1u);
}

// With a change stream, a scan reads again the processes of the terminals
// whose hook files changed: a shell there that exec'd claude shows at once.
// One on a terminal nothing was written for shows within the recheck cycle.
TEST_F(DiscoveryTest, AHookWriteSendsTheNextScanToItsTerminal) {
  auto made = watchedDiscovery();
  SessionDiscovery& watched = *made;
  for (pid_t shell : {30, 40}) table.put(shell, 2, {"bash"}, "/w/app", "pts" + std::to_string(shell / 10 + 2), kDiscoveryNow - 7200);
  EXPECT_TRUE(watched.fetchRows().empty());
  EXPECT_TRUE(watched.fetchRows().empty());

  for (pid_t shell : {30, 40}) {
    table.put(shell, 2, {"/home/u/.local/bin/claude"}, "/w/app", "pts" + std::to_string(shell / 10 + 2), kDiscoveryNow - 7200);
  }
  hook("state-pts5", "working\n");
  events->post(files::joinPath(paths.dataDir, "state-pts5"), FileEvent::Created | FileEvent::Renamed);
  auto r = watched.fetchRows();
  ASSERT_TRUE(find(r, "pts5"));
  EXPECT_EQ(find(r, "pts5")->status, SessionStatus::working);
  int scans = 1;
  while (!find(r, "pts6") && scans < ProcessCache::Options{}.recheckCycle) {
    r = watched.fetchRows();
    ++scans;
  }
  EXPECT_TRUE(find(r, "pts6"));
}

// A scan after hook writes for sessions it already shows reads only their
// terminals, without listing the process table; whatever else the writes may
// announce (a session that just started, one that was replaced or re-used
// its id, a new tool shell) lists it, and shows at once.
TEST_F(DiscoveryTest, HookWritesForKnownSessionsReadOnlyTheirTerminals) {
  auto made = watchedDiscovery();
  SessionDiscovery& watched = *made;
  session(30, 31, "/w/app", "pts3");
  session(40, 41, "/w/lib", "pts4");
  hook("state-pts3", "working\n");
  hook("state-pts4", "working\n");
  ASSERT_EQ(watched.fetchRows().size(), 2u);
  auto hookRun = [&](const std::string& tty, const std::string& status) {
    hook("state-" + tty, status + "\n");
    hook("title-" + tty, "Task on " + tty + "\n");
    events->post({FileEvent{files::joinPath(paths.dataDir, "state-" + tty), FileEvent::Created | FileEvent::Renamed},
                  FileEvent{files::joinPath(paths.dataDir, "title-" + tty), FileEvent::Created | FileEvent::Renamed},
                  FileEvent{paths.eventsLog, FileEvent::Modified}});
    auto before = watched.processCache().counts().listings;
    auto r = watched.fetchRows();
    return std::pair{r, watched.processCache().counts().listings - before};
  };

  // A known session: its new status, and no listing.
  auto [r, listings] = hookRun("pts3", "needs");
  ASSERT_TRUE(find(r, "pts3"));
  EXPECT_EQ(find(r, "pts3")->status, SessionStatus::needs);
  EXPECT_EQ(find(r, "pts3")->taskTitle, "Task on pts3");
  EXPECT_EQ(listings, 0);
  // Unless the last listing is a refresh period old.
  clock.advance(SessionDiscovery::kMaxSecondsUnlisted);
  EXPECT_EQ(hookRun("pts3", "working").second, 1);
  EXPECT_EQ(hookRun("pts3", "needs").second, 0);

  struct Case {
    const char* name;
    std::string tty;
    std::function<void()> change;
    std::function<void(const std::vector<SessionRow>&)> check;
  };
  const Case cases[] = {
      {"a session that just started on a terminal of its own", "pts7",
       [&] { session(70, 71, "/w/new", "pts7"); },
       [&](const std::vector<SessionRow>& rows) { EXPECT_TRUE(find(rows, "pts7")); }},
      {"another session in a known session's terminal", "pts3",
       [&] {
         table.remove(31);
         table.put(32, 30, {"/home/u/.local/bin/claude"}, "/w/other", "pts3", kDiscoveryNow - 5);
       },
       [&](const std::vector<SessionRow>& rows) {
         ASSERT_TRUE(find(rows, "pts3"));
         EXPECT_EQ(find(rows, "pts3")->cwd, "/w/other");
       }},
      {"the session's id taken by another program", "pts4",
       [&] { table.put(41, 40, {"/usr/bin/vim"}, "/w/lib", "pts4", kDiscoveryNow - 5); },
       [&](const std::vector<SessionRow>& rows) { EXPECT_FALSE(find(rows, "pts4")); }},
      {"the same program re-executed as another", "pts7",
       [&] {
         FakeProcessTable::Process p = *table.get(71);
         p.info.command = "node";
         p.arguments = std::vector<std::string>{"/usr/bin/node", "server.js"};
         table.put(p);
       },
       [&](const std::vector<SessionRow>& rows) { EXPECT_FALSE(find(rows, "pts7")); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.change();
    auto [rows, count] = hookRun(c.tty, "working");
    c.check(rows);
    EXPECT_EQ(count, 1);
  }

  // A tool shell the session started since the last listing counts in its
  // status at once.
  session(50, 51, "/w/tools", "pts5");
  hook("state-pts5", "done\n");
  events->post(files::joinPath(paths.dataDir, "state-pts5"), FileEvent::Created | FileEvent::Renamed);
  ASSERT_TRUE(find(watched.fetchRows(), "pts5"));
  table.put(52, 51, {"/bin/bash", "-c", "source ~/.claude/shell-snapshots/s.sh && sleep 100"}, "/w/tools", "pts5",
            kDiscoveryNow - 30);
  auto [tools, toolListings] = hookRun("pts5", "done");
  ASSERT_TRUE(find(tools, "pts5"));
  EXPECT_EQ(find(tools, "pts5")->bgShells, 1);
  EXPECT_EQ(toolListings, 1);
  // Its end too.
  table.remove(52);
  auto [after, endListings] = hookRun("pts5", "done");
  ASSERT_TRUE(find(after, "pts5"));
  EXPECT_EQ(find(after, "pts5")->bgShells, 0);
  EXPECT_EQ(endListings, 1);
}

// A scan nothing asked for (the refresh timer) lists the process table only
// when something could have changed it: a known session's end shows at once,
// Claude Code's session file for a program not yet known lists the table,
// and a session that announces nothing shows once the last listing is old.
TEST_F(DiscoveryTest, ScansWithoutChangesFollowKnownSessionsWithoutListing) {
  auto made = watchedDiscovery();
  SessionDiscovery& watched = *made;
  session(30, 31, "/w/app", "pts3");
  session(40, 41, "/w/lib", "pts4");
  ASSERT_EQ(watched.fetchRows().size(), 2u);
  auto scan = [&] {
    auto before = watched.processCache().counts().listings;
    auto r = watched.fetchRows();
    return std::pair{r, watched.processCache().counts().listings - before};
  };

  auto [quiet, quietListings] = scan();
  EXPECT_EQ(quiet.size(), 2u);
  EXPECT_EQ(quietListings, 0);

  // A session ends without a word from its hook.
  table.remove(41);
  auto [ended, endListings] = scan();
  EXPECT_TRUE(find(ended, "pts3"));
  EXPECT_FALSE(find(ended, "pts4"));
  EXPECT_EQ(endListings, 1);

  // One starts where no hook runs: Claude Code's own session file tells.
  session(50, 51, "/w/new", "pts5");
  EXPECT_EQ(scan().second, 0);
  ASSERT_TRUE(files::writeAtomic(files::joinPath(paths.sessionsDir, "51.json"), "{}").ok());
  events->post(files::joinPath(paths.sessionsDir, "51.json"), FileEvent::Created | FileEvent::Renamed);
  auto [announced, announcedListings] = scan();
  EXPECT_TRUE(find(announced, "pts5"));
  EXPECT_EQ(announcedListings, 1);
  // Its file written again for a known session lists nothing.
  events->post(files::joinPath(paths.sessionsDir, "51.json"), FileEvent::Modified);
  EXPECT_EQ(scan().second, 0);

  // One that announces nothing at all shows with the next periodic listing.
  session(60, 61, "/w/quiet", "pts6");
  EXPECT_FALSE(find(scan().first, "pts6"));
  clock.advance(SessionDiscovery::kMaxSecondsUnlisted);
  auto [late, lateListings] = scan();
  EXPECT_TRUE(find(late, "pts6"));
  EXPECT_EQ(lateListings, 1);
}

TEST(HookFileNamesTest, PerTerminalFilesNameTheirTerminal) {
  const std::pair<const char*, const char*> cases[] = {
      {"state-pts3", "pts3"},        {"clear-boundary-pts12", "pts12"}, {"agent-step-pts3-a1b2", "pts3"},
      {"agents-tty1", "tty1"},       {"tp-pts0", "pts0"},               {"events.jsonl", ""},
      {"state-", ""},                {"agent-step-pts3", ""},           {"projects.json", ""},
      {"active-terminal", ""},
  };
  for (const auto& [name, tty] : cases) EXPECT_EQ(HookFiles::terminalOfFile(name), tty) << name;
}

}  // namespace
}  // namespace gp
