// The terminal jump over fakes: which helpers run with which arguments, which
// window is raised and on which desktop, and that a name that is not plain
// never reaches a command.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/system/TerminalDevice.h"
#include "platform/system/TerminalJump.h"
#include "platform/system/TerminalScriptRunner.h"
#include "tests/system/TerminalJumpFakes.h"

namespace gp {
namespace {

using jumptest::putOnTerminal;
using jumptest::window;
using Via = TerminalJumpResult::Via;

// Holds fresh fakes for each test, so rules, recorded commands and the current desktop do not leak
// from one test to the next. Inside one test they do carry over, which is why loops over cases
// clear the records they check.
class TerminalJumpTest : public ::testing::Test {
 protected:
  // The order here is the order of the services struct, not of the fields below. No tab service
  // and no title marker are passed, so these jumps are decided by the process table, the window
  // list, tmux and remote control alone.
  TerminalJumpServices services() { return {table, windows, workspace, desktops, commands}; }
  // Builds a new TerminalJump for each call; whatever a second jump sees of the first, such as the
  // desktop now current, comes from the fakes.
  Expected<TerminalJumpResult> jump(std::string_view name) { return TerminalJump(services()).jump(name); }

  FakeProcessTable table;
  jumptest::ListedWindows windows;
  jumptest::Desktops desktops;
  jumptest::RaiseRecorder workspace;
  jumptest::ScriptedCommands commands;
};

// Only "pts" followed by digits alone gains a slash: "pts12" gives /dev/pts/12, while "pts" and
// "ptsx1" stay directly under /dev. Separators, spaces, a leading dash, a newline, bytes outside
// ASCII, the empty name and one of 33 characters give no device.
TEST(TerminalDevice, PlainNamesAndTheirDevices) {
  struct Case {
    std::string name;
    std::optional<std::string> device;
  } cases[] = {
      {"pts3", "/dev/pts/3"},  {"pts12", "/dev/pts/12"}, {"tty2", "/dev/tty2"},   {"ttyS0", "/dev/ttyS0"},
      {"pts", "/dev/pts"},     {"ptsx1", "/dev/ptsx1"},  {"", std::nullopt},       {"pts/3", std::nullopt},
      {"../pts3", std::nullopt}, {"pts3;x", std::nullopt}, {"pts 3", std::nullopt}, {"-t", std::nullopt},
      {"pts3\n", std::nullopt}, {std::string(33, 'a'), std::nullopt}, {"pts\xc3\xa9", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(terminalDevicePath(c.name), c.device) << c.name;
    // Both functions must agree: a name is plain exactly when it has a device, so a caller may
    // check with either one.
    EXPECT_EQ(isPlainTerminalName(c.name), c.device.has_value()) << c.name;
  }
}

TEST_F(TerminalJumpTest, NamesThatAreNotPlainNeverReachACommand) {
  // A shell on the real-looking terminal with a tmux server named, so a jump
  // that went on would run helpers.
  putOnTerminal(table, 200, 1, 200, "/bin/bash", "pts5", {"TMUX=/tmp/tmux-1/default,9,0"});
  windows.list = {window(0x400001, 200)};
  for (std::string name : {"pts5; rm -rf ~", "$(touch x)", "pts/5", "-Sfoo", "", "pts5\"", "pts5 -t %1"}) {
    auto result = jump(name);
    ASSERT_FALSE(result) << name;
    EXPECT_EQ(result.error().code, EINVAL) << name;
    // Sends the same name down the second way in. The runner takes everything between /dev/ and
    // the quote before "then", so "pts5\"" reaches the jump with its quote still on and is refused
    // there, not trimmed to pts5.
    auto viaScript = TerminalScriptRunner(services()).run("if tty of t is \"/dev/" + name + "\" then");
    EXPECT_FALSE(viaScript) << name;
  }
  // Checked after the loop, so it covers each name through both the direct jump and the script.
  EXPECT_TRUE(commands.ran.empty());
  EXPECT_TRUE(workspace.raised.empty());
}

TEST_F(TerminalJumpTest, TmuxPaneIsSelectedOnItsClientAndTheClientsTerminalRaised) {
  // A socket other than tmux's default, so the expected -S argument can only come from the part of
  // TMUX before its first comma.
  const std::string socket = "/tmp/tmux-1000/private";
  // Session on pane %3 (pts5); the client showing the session runs in an
  // xterm (pid 299, window 0x600001) on pts9; an older client shows another.
  putOnTerminal(table, 200, 150, 200, "/bin/bash", "pts5", {"HOME=/h", "TMUX=" + socket + ",150,0"});
  // Shares the shell's terminal and session but has an empty environment; the server's socket is
  // found only in the environment of the shell, pid 200.
  putOnTerminal(table, 201, 200, 200, "/usr/bin/claude", "pts5");
  table.put(150, 1, {"/usr/bin/tmux"});
  table.put(299, 1, {"/usr/bin/xterm"});
  putOnTerminal(table, 300, 299, 300, "/usr/bin/tmux", "pts9");
  // The window of pid 77 stands first in the list, so taking the front window instead of following
  // the client's parent, 300 to 299, would raise 0x500001.
  windows.list = {window(0x500001, 77), window(0x600001, 299)};
  desktops.desktopOf[0x600001] = 2;
  // The first field of each row tells panes from clients. Device /dev/pts/5 picks the row with $1,
  // @2 and %3, and $1 then picks the client on /dev/pts/9. The client on $0 has the higher
  // activity number, so choosing by activity before matching the session would end at /dev/pts/8.
  commands.rules = {
      {{"list-panes"}, 0,
       "pane\t/dev/pts/4\t$0\t@0\t%0\npane\t/dev/pts/5\t$1\t@2\t%3\n"
       "client\t/dev/pts/8\t310\t$0\t1700000100\nclient\t/dev/pts/9\t300\t$1\t1700000000\n"},
      {{"select-window"}, 0, ""},
  };

  auto result = jump("pts5");
  ASSERT_TRUE(result) << result.error().message;
  EXPECT_EQ(result->via, Via::TmuxPane);
  EXPECT_EQ(result->pane, "%3");
  EXPECT_EQ(result->window, 0x600001u);
  // The pid reported is that of the process owning the window, 299, not of the tmux client 300
  // running inside it.
  EXPECT_EQ(result->terminalPid, 299);
  using Argv = std::vector<std::string>;
  ASSERT_EQ(commands.ran.size(), 2u);
  // Panes and clients are asked for in one tmux call. The ";" is an argument of its own, which
  // tmux reads as the end of one command and the start of the next; no shell is involved, so it
  // needs no escaping.
  EXPECT_EQ(commands.ran[0], (Argv{"tmux", "-S", socket, "list-panes", "-a", "-F",
                                   "pane\t#{pane_tty}\t#{session_id}\t#{window_id}\t#{pane_id}", ";",
                                   "list-clients", "-F",
                                   "client\t#{client_tty}\t#{client_pid}\t#{session_id}\t#{client_activity}"}));
  // The window and pane are selected first, then the client found above is switched to that pane.
  // Naming the client with -c keeps the other client, on /dev/pts/8, where it is.
  EXPECT_EQ(commands.ran[1], (Argv{"tmux", "-S", socket, "select-window", "-t", "@2", ";", "select-pane", "-t",
                                   "%3", ";", "switch-client", "-c", "/dev/pts/9", "-t", "%3"}));
  for (double t : commands.timeouts) EXPECT_EQ(t, TerminalJump::kCommandTimeout);
  // The window is on desktop 2 while desktop 1 is current, so exactly one switch is expected along
  // with the raise.
  EXPECT_EQ(desktops.switches, (std::vector<std::uint64_t>{2}));
  EXPECT_EQ(workspace.raised, (std::vector<std::uint32_t>{0x600001}));
}

// The window list stays empty throughout, so a jump that gives up on tmux and falls back to the
// shell's own ancestors finds no window and fails. That failure is how the cases without a usable
// pane show themselves.
TEST_F(TerminalJumpTest, TmuxCasesThatEndEarly) {
  const std::string env = "TMUX=/tmp/tmux-1000/default,150,0";
  putOnTerminal(table, 200, 150, 200, "/bin/bash", "pts5", {env});
  table.put(150, 1, {"/usr/bin/tmux"});
  struct Case {
    const char* what;
    std::vector<jumptest::ScriptedCommands::Rule> rules;
    bool viaPane;
  } cases[] = {
      // A detached session: the pane is known, nothing shows it.
      {"no client", {{{"list-panes"}, 0, "pane\t/dev/pts/5\t$1\t@2\t%3\n"}}, true},
      // Ids that could be read as options are not used.
      {"odd ids", {{{"list-panes"}, 0, "pane\t/dev/pts/5\t-t\t@2\t%3\npane\t/dev/pts/5\t$1\t@2\t-x\n"}}, false},
      // A server that does not answer: the shell's own terminal is used.
      {"server down", {}, false},
  };
  for (const Case& c : cases) {
    // With no rules, as in "server down", the fake exits 1 for every command, which stands for a
    // tmux server that cannot be reached.
    commands.rules = c.rules;
    commands.ran.clear();
    workspace.raised.clear();
    auto result = jump("pts5");
    if (c.viaPane) {
      ASSERT_TRUE(result) << c.what;
      EXPECT_EQ(result->via, Via::TmuxPane) << c.what;
      // Window 0 means that no window was raised; the jump still succeeds because the pane itself
      // was found.
      EXPECT_EQ(result->window, 0u) << c.what;
    } else {
      // Nothing owns a window above the shell here.
      EXPECT_FALSE(result) << c.what;
    }
    // With no client to show the pane, or no usable ids, tmux may be asked but its selected window
    // must not change.
    for (const auto& argv : commands.ran) EXPECT_EQ(argv.end(), std::find(argv.begin(), argv.end(), "select-window"));
    EXPECT_TRUE(workspace.raised.empty()) << c.what;
  }
}

TEST_F(TerminalJumpTest, HostTerminalWindowIsRaisedOnItsDesktop) {
  // xterm 499 with its shell on pts7; the window is on desktop 2 while 1 shows.
  table.put(499, 1, {"/usr/bin/xterm"});
  putOnTerminal(table, 500, 499, 500, "/bin/bash", "pts7");
  putOnTerminal(table, 501, 500, 500, "/usr/bin/claude", "pts7");
  // Three candidates in list order: a window of the right process on layer 3, an ordinary one of
  // another process, and the ordinary one of xterm 499. Only the last passes both the owner and
  // the layer test.
  windows.list = {window(0x700009, 499, 3), window(0x600001, 1234), window(0x700001, 499)};
  desktops.desktopOf[0x700001] = 2;

  auto result = jump("pts7");
  ASSERT_TRUE(result) << result.error().message;
  EXPECT_EQ(result->via, Via::WindowOnly);
  EXPECT_EQ(result->window, 0x700001u);  // its ordinary window, not the floating one
  EXPECT_TRUE(commands.ran.empty());
  EXPECT_EQ(desktops.switches, (std::vector<std::uint64_t>{2}));
  EXPECT_EQ(workspace.raised, (std::vector<std::uint32_t>{0x700001}));

  // On the desktop shown no switch happens.
  desktops.switches.clear();
  // The first jump left desktop 2 current in the fake, and the window is on desktop 2, so this
  // jump has nothing to switch.
  ASSERT_TRUE(jump("pts7"));
  EXPECT_TRUE(desktops.switches.empty());
}

TEST_F(TerminalJumpTest, RemoteControlPicksTheTabWhereItAnswers) {
  table.put(600, 1, {"/usr/bin/kitty"});
  // KITTY_LISTEN_ON in the shell's environment supplies the --to address. The shell under wezterm
  // below has no such variable, and its commands need none.
  putOnTerminal(table, 601, 600, 601, "/bin/zsh", "pts3", {"KITTY_LISTEN_ON=unix:/tmp/kitty-600"});
  table.put(700, 1, {"/usr/bin/wezterm-gui"});
  putOnTerminal(table, 701, 700, 701, "/bin/zsh", "pts4");
  windows.list = {window(0x800001, 600), window(0x900001, 700)};
  using Argv = std::vector<std::string>;
  // kitty is told the tab by the shell's pid, 601, not by its own, 600. wezterm takes two steps:
  // the listing is searched for tty_name /dev/pts/4, which gives pane 7 although pane 1 comes
  // first, and that pane is then activated. A listing that cannot be parsed ends after the first
  // step.
  struct Case {
    const char* name;
    std::vector<jumptest::ScriptedCommands::Rule> rules;
    Via via;
    std::vector<Argv> ran;
    std::uint32_t window;
  } cases[] = {
      {"pts3", {{{"focus-window"}, 0, ""}}, Via::RemoteControl,
       {{"kitty", "@", "--to", "unix:/tmp/kitty-600", "focus-window", "--match", "pid:601"}}, 0x800001},
      // Remote control turned off: the window is still raised.
      {"pts3", {}, Via::WindowOnly,
       {{"kitty", "@", "--to", "unix:/tmp/kitty-600", "focus-window", "--match", "pid:601"}}, 0x800001},
      {"pts4",
       {{{"list"}, 0, R"([{"pane_id":1,"tty_name":"/dev/pts/9"},{"pane_id":7,"tty_name":"/dev/pts/4"}])"},
        {{"activate-pane"}, 0, ""}},
       Via::RemoteControl,
       {{"wezterm", "cli", "list", "--format", "json"}, {"wezterm", "cli", "activate-pane", "--pane-id", "7"}},
       0x900001},
      {"pts4", {{{"list"}, 0, "not json"}}, Via::WindowOnly, {{"wezterm", "cli", "list", "--format", "json"}},
       0x900001},
  };
  for (const Case& c : cases) {
    commands.rules = c.rules;
    commands.ran.clear();
    workspace.raised.clear();
    auto result = jump(c.name);
    ASSERT_TRUE(result) << c.name;
    EXPECT_EQ(result->via, c.via) << c.name;
    // Whole argument vectors are compared, in order, so an extra command or a changed argument
    // fails the case.
    EXPECT_EQ(commands.ran, c.ran) << c.name;
    // The window is raised exactly once whether or not the tab could be picked; remote control
    // adds to the raise and does not replace it.
    EXPECT_EQ(workspace.raised, (std::vector<std::uint32_t>{c.window})) << c.name;
  }
}

TEST_F(TerminalJumpTest, RemoteControlIsTriedWhenNoListedWindowShowsTheTerminal) {
  // Native Wayland terminals: the list holds only another program's window.
  table.put(600, 1, {"/usr/bin/kitty"});
  putOnTerminal(table, 601, 600, 601, "/bin/zsh", "pts3", {"KITTY_LISTEN_ON=unix:/tmp/kitty-600"});
  table.put(700, 1, {"/usr/bin/wezterm-gui"});
  putOnTerminal(table, 701, 700, 701, "/bin/zsh", "pts4");
  table.put(800, 1, {"/usr/bin/foot"});
  putOnTerminal(table, 801, 800, 801, "/bin/zsh", "pts5");
  // Pid 42 is no ancestor of any shell here, so the search for a window by owner fails and remote
  // control is the only way left.
  windows.list = {window(0x100001, 42)};
  // The last case gives foot a rule that would answer focus-window with success. It must still
  // fail, since a terminal without remote control is not to be sent another terminal's command.
  struct Case {
    const char* name;
    std::vector<jumptest::ScriptedCommands::Rule> rules;
    bool reached;
    pid_t terminal;
  } cases[] = {
      {"pts3", {{{"focus-window"}, 0, ""}}, true, 600},
      {"pts4",
       {{{"list"}, 0, R"([{"pane_id":7,"tty_name":"/dev/pts/4"}])"}, {{"activate-pane"}, 0, ""}}, true, 700},
      // Remote control off, or a terminal without one: no window to raise.
      {"pts3", {}, false, 0},
      {"pts5", {{{"focus-window"}, 0, ""}}, false, 0},
  };
  for (const Case& c : cases) {
    commands.rules = c.rules;
    auto result = jump(c.name);
    if (!c.reached) {
      ASSERT_FALSE(result) << c.name;
      EXPECT_EQ(result.error().code, ESRCH) << c.name;
      continue;
    }
    ASSERT_TRUE(result) << c.name << ": " << result.error().message;
    EXPECT_EQ(result->via, Via::RemoteControl) << c.name;
    EXPECT_EQ(result->terminalPid, c.terminal) << c.name;
    // The tab was reached, yet there is no window number to report, so 0 goes with a valid
    // terminalPid.
    EXPECT_EQ(result->window, 0u) << c.name;
  }
  EXPECT_TRUE(workspace.raised.empty());
  // Locating changes nothing, so it asks no terminal either.
  commands.ran.clear();
  // The rule from the last case would still answer focus-window with success, so locate fails
  // because it does not ask, not because kitty refuses.
  EXPECT_FALSE(TerminalJump(services()).locate("pts3"));
  EXPECT_TRUE(commands.ran.empty());
}

TEST_F(TerminalJumpTest, ScriptRunnerSaysWhenATmuxJumpRaisesNothing) {
  const std::string socket = "/tmp/tmux-1000/private";
  putOnTerminal(table, 200, 150, 200, "/bin/bash", "pts5", {"TMUX=" + socket + ",150,0"});
  table.put(150, 1, {"/usr/bin/tmux"});
  table.put(299, 1, {"/usr/bin/foot"});
  putOnTerminal(table, 300, 299, 300, "/usr/bin/tmux", "pts9");
  const std::string panes = "pane\t/dev/pts/5\t$1\t@2\t%3\n";
  const std::string client = "client\t/dev/pts/9\t300\t$1\t1700000000\n";
  // Built once, before the cases set their windows and rules. It sees those changes because the
  // services refer to the fixture's fakes instead of copying them.
  TerminalScriptRunner runner(services());
  // The script holds the short name, pts5, after /dev/; the jump turns it into the device
  // /dev/pts/5 that the tmux rows carry.
  const std::string script = "if tty of t is \"/dev/pts5\" then";
  struct Case {
    const char* what;
    std::string listed;
    std::vector<WindowInfo> windows;
    std::string said;
  } cases[] = {
      {"shown in a window we can raise", panes + client, {window(0x600001, 299)}, ""},
      {"its client's terminal has no window in the list", panes + client, {},
       "tmux pane %3: no window shows it → nothing raised"},
      {"a detached session", panes, {window(0x600001, 299)},
       "tmux pane %3: no window shows it → nothing raised"},
  };
  for (const Case& c : cases) {
    // The two silent cases fail at different points: in one the client is listed but foot, pid
    // 299, owns no window; in the other 299 owns a window but no client row leads to it. Both must
    // give the same message.
    commands.rules = {{{"list-panes"}, 0, c.listed}, {{"select-window"}, 0, ""}};
    windows.list = c.windows;
    auto ran = runner.run(script);
    ASSERT_TRUE(ran) << c.what << ": " << ran.error().message;
    // An empty answer means a window was raised; otherwise the run still succeeds and the text
    // says what was not done.
    EXPECT_EQ(*ran, c.said) << c.what;
  }
}

TEST_F(TerminalJumpTest, LocateFindsTheWindowAJumpWouldRaiseAndChangesNothing) {
  // A tmux pane shown by a client in xterm 299, a kitty tab with remote
  // control, and a plain xterm on a desktop not shown.
  const std::string socket = "/tmp/tmux-1000/private";
  putOnTerminal(table, 200, 150, 200, "/bin/bash", "pts5", {"TMUX=" + socket + ",150,0"});
  table.put(150, 1, {"/usr/bin/tmux"});
  table.put(299, 1, {"/usr/bin/xterm"});
  putOnTerminal(table, 300, 299, 300, "/usr/bin/tmux", "pts9");
  table.put(600, 1, {"/usr/bin/kitty"});
  putOnTerminal(table, 601, 600, 601, "/bin/zsh", "pts3", {"KITTY_LISTEN_ON=unix:/tmp/kitty-600"});
  table.put(499, 1, {"/usr/bin/xterm"});
  putOnTerminal(table, 500, 499, 500, "/bin/bash", "pts7");
  windows.list = {window(0x600001, 299), window(0x800001, 600), window(0x700001, 499)};
  desktops.desktopOf[0x700001] = 2;
  // The commands that change something would succeed if they were run, so a locate that wrongly
  // sent one would be caught by the check of the recorded commands, not hidden by a failing
  // helper.
  commands.rules = {{{"list-panes"}, 0, "pane\t/dev/pts/5\t$1\t@2\t%3\nclient\t/dev/pts/9\t300\t$1\t1700000000\n"},
                    {{"select-window"}, 0, ""},
                    {{"focus-window"}, 0, ""}};
  // The kitty tab is WindowOnly here, although a jump would try its remote control first: locating
  // stops at the window that owns the shell.
  struct Case {
    const char* name;
    Via via;
    std::uint32_t window;
    pid_t owner;
  } cases[] = {{"pts5", Via::TmuxPane, 0x600001, 299},
               {"pts3", Via::WindowOnly, 0x800001, 600},
               {"pts7", Via::WindowOnly, 0x700001, 499}};
  for (const Case& c : cases) {
    commands.ran.clear();
    auto found = TerminalJump(services()).locate(c.name);
    ASSERT_TRUE(found) << c.name << ": " << found.error().message;
    EXPECT_EQ(found->via, c.via) << c.name;
    EXPECT_EQ(found->window, c.window) << c.name;
    EXPECT_EQ(found->terminalPid, c.owner) << c.name;
    // At most the read-only listing of tmux ran.
    for (const auto& argv : commands.ran) EXPECT_NE(std::find(argv.begin(), argv.end(), "list-panes"), argv.end());
  }
  EXPECT_TRUE(workspace.raised.empty());
  EXPECT_TRUE(desktops.switches.empty());
  // No process is on pts8, which gives ESRCH; the name with a semicolon further down is refused
  // for its form.
  auto none = TerminalJump(services()).locate("pts8");
  ASSERT_FALSE(none);
  EXPECT_EQ(none.error().code, ESRCH);
  EXPECT_FALSE(TerminalJump(services()).locate("pts8; id"));
}

TEST_F(TerminalJumpTest, ShowsTellsWhetherAWindowShowsATerminalAndChangesNothing) {
  // A tmux pane (pts5, session $1) shown by the client in xterm 299 (on
  // pts9); xterm 309 holds a client on another session; xterm 499 a shell
  // of its own (pts7).
  const std::string socket = "/tmp/tmux-1000/private";
  putOnTerminal(table, 200, 150, 200, "/bin/bash", "pts5", {"TMUX=" + socket + ",150,0"});
  table.put(150, 1, {"/usr/bin/tmux"});
  table.put(299, 1, {"/usr/bin/xterm"});
  putOnTerminal(table, 300, 299, 300, "/usr/bin/tmux", "pts9");
  table.put(309, 1, {"/usr/bin/xterm"});
  putOnTerminal(table, 310, 309, 310, "/usr/bin/tmux", "pts8");
  table.put(499, 1, {"/usr/bin/xterm"});
  putOnTerminal(table, 500, 499, 500, "/bin/bash", "pts7");
  windows.list = {window(0x600001, 299), window(0x610001, 309), window(0x700001, 499)};
  // The listing has both sessions with a client each, so the answer depends on matching the pane's
  // session $1 to the client on pts9, not on there being just one client.
  commands.rules = {{{"list-panes"}, 0,
                     "pane\t/dev/pts/5\t$1\t@2\t%3\npane\t/dev/pts/6\t$0\t@0\t%0\n"
                     "client\t/dev/pts/9\t300\t$1\t1700000000\nclient\t/dev/pts/8\t310\t$0\t1700000100\n"}};
  // In the "pts8; id" case the window is the one whose xterm holds the client on pts8. A name cut
  // at the semicolon would therefore have something to match; the whole name has to be refused.
  struct Case {
    const char* terminal;
    std::uint32_t window;
    bool shows;
  } cases[] = {
      {"pts5", 0x600001, true},   // the client on the pane's session
      {"pts5", 0x610001, false},  // a client on another session
      {"pts5", 0x700001, false},
      {"pts7", 0x700001, true},
      {"pts7", 0x600001, false},
      {"pts7", 0x999999, false},  // no such window
      {"pts7", 0, false},
      {"pts8; id", 0x610001, false},
      {"pts4", 0x700001, false},  // nothing runs there
  };
  for (const Case& c : cases)
    EXPECT_EQ(TerminalJump(services()).shows(c.terminal, c.window), c.shows) << c.terminal << " in " << c.window;
  // The records are not cleared between cases, so this covers the commands of every call above.
  for (const auto& argv : commands.ran) EXPECT_NE(std::find(argv.begin(), argv.end(), "list-panes"), argv.end());
  EXPECT_TRUE(workspace.raised.empty());
  EXPECT_TRUE(desktops.switches.empty());
}

// Two failures share one error code: first no process is on the terminal at all, then a shell is
// there but neither it nor its parent owns a window.
TEST_F(TerminalJumpTest, NothingToJumpTo) {
  auto none = jump("pts8");
  ASSERT_FALSE(none);
  EXPECT_EQ(none.error().code, ESRCH);
  // A shell whose ancestors own no window.
  putOnTerminal(table, 800, 1, 800, "/bin/bash", "pts8");
  auto windowless = jump("pts8");
  ASSERT_FALSE(windowless);
  EXPECT_EQ(windowless.error().code, ESRCH);
  EXPECT_TRUE(workspace.raised.empty());
}

TEST(TerminalScripts, TheJumpScriptsAreKnownByTheirSelectingLine) {
  const std::string terminal =
      "tell application \"Terminal\"\n    repeat with w in windows\n        repeat with t in tabs of w\n"
      "            if tty of t is \"/dev/pts3\" then\n                set selected of t to true\n";
  // The iTerm script asks for the tty of s, a session, where the Terminal script asks for that of
  // t, a tab; both forms have to be recognised.
  const std::string iterm =
      "tell application \"iTerm\"\n    repeat with w in windows\n        repeat with t in tabs of w\n"
      "            repeat with s in sessions of t\n                if tty of s is \"/dev/ttys004\" then\n";
  EXPECT_EQ(terminalNameInJumpScript(terminal), "pts3");
  EXPECT_EQ(terminalNameInJumpScript(iterm), "ttys004");
  EXPECT_EQ(terminalNameInJumpScript("display dialog \"hi\""), std::nullopt);
  // Without the closing quote and "then" the line is incomplete and gives no name, not the partial
  // "pts3".
  EXPECT_EQ(terminalNameInJumpScript("if tty of t is \"/dev/pts3"), std::nullopt);
  // The runner hands over whatever is there; the jump refuses what is not plain.
  EXPECT_EQ(terminalNameInJumpScript("if tty of t is \"/dev/a\" & (do shell script \"x\") & \"\" then"),
            "a\" & (do shell script \"x\") & \"");
}

TEST_F(TerminalJumpTest, ScriptRunnerRunsOnlyTheJump) {
  table.put(499, 1, {"/usr/bin/xterm"});
  putOnTerminal(table, 500, 499, 500, "/bin/bash", "pts7");
  windows.list = {window(0x700001, 499)};
  TerminalScriptRunner runner(services());
  // A script without the selecting line is not run in any form; ENOSYS sets this apart from a jump
  // that was tried and failed.
  auto other = runner.run("tell application \"Finder\" to activate");
  ASSERT_FALSE(other);
  EXPECT_EQ(other.error().code, ENOSYS);
  // The rest of the script, here "activate", is not interpreted: the name pts7 is taken out and
  // the raise comes from the jump itself.
  auto jumped = runner.run("if tty of t is \"/dev/pts7\" then\n    activate\nend if");
  ASSERT_TRUE(jumped) << jumped.error().message;
  EXPECT_EQ(*jumped, "");
  EXPECT_EQ(workspace.raised, (std::vector<std::uint32_t>{0x700001}));
}

}  // namespace
}  // namespace gp
