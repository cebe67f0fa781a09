// Which window of a terminal process a jump raises when the process keeps
// several: the title table, the window a tab service's title names, the
// window a title mark finds (and the mark taken back), and the front window
// only when nothing tells one window.
#include <gtest/gtest.h>

#include "platform/system/TerminalJump.h"
#include "platform/system/TerminalScriptRunner.h"
#include "platform/system/TerminalTabService.h"
#include "platform/system/TerminalTitleMarker.h"
#include "platform/system/TerminalWindowTitles.h"
#include "tests/system/TerminalJumpFakes.h"

namespace gp {
namespace {

using jumptest::putOnTerminal;
using Via = TerminalJumpResult::Via;

WindowInfo titled(std::uint32_t number, pid_t owner, std::string title, int layer = 0) {
  WindowInfo w = jumptest::window(number, owner, layer);
  w.name = std::move(title);
  return w;
}

TEST(TerminalWindowTitles, AWindowShowsATabTitleAloneOrBeforeTheProgramsName) {
  struct Case {
    const char* window;
    const char* tab;
    bool shows;
  } cases[] = {
      {"~/eps", "~/eps", true},
      {"eps : claude — Konsole", "eps : claude", true},
      {"eps : claude – Konsole", "eps : claude", true},
      {"~/eps - Terminal", "~/eps", true},
      {"  ~/eps  ", "~/eps", true},
      {"~/eps", "  ~/eps ", true},
      {"✳ Fix the parser", "✳ Fix the parser", true},
      // Another tab whose title begins the same way.
      {"~/eps2", "~/eps", false},
      {"~/eps/src", "~/eps", false},
      {"~/eps -", "~/eps", false},
      {"~/eps — ", "~/eps", false},
      {"~/eps-Terminal", "~/eps", false},
      {"x ~/eps", "~/eps", false},
      {"~/Eps", "~/eps", false},
      {"", "~/eps", false},
      {"~/eps", "", false},
      {"", "", false},
  };
  for (const Case& c : cases) EXPECT_EQ(terminaltitles::shows(c.window, c.tab), c.shows) << c.window << " / " << c.tab;
}

TEST(TerminalWindowTitles, AMarkShowsWhereverTheTerminalPutsTheProgramsTitle) {
  const std::string mark = "glimmerpod \xe2\x86\x92 pts/5";
  struct Case {
    std::string window;
    bool shows;
  } cases[] = {
      {mark, true},
      {mark + " - Terminal", true},
      // After the terminal's own title (xfce4-terminal as it comes).
      {"Terminal - " + mark, true},
      {"Terminal \xe2\x80\x94 " + mark, true},
      {"Terminal - user@host: ~ - " + mark + "  ", true},
      // Another terminal's mark, or the mark inside a longer title.
      {"Terminal - " + mark + "8", false},
      {mark + "8 - Terminal", false},
      {"Terminal - " + mark + " - notes", false},
      {"Terminal -" + mark, false},
      {"Terminal " + mark, false},
      {" - " + mark, false},
      {"vim " + mark, false},
      {"Terminal", false},
  };
  for (const Case& c : cases) EXPECT_EQ(terminaltitles::showsMark(c.window, mark), c.shows) << c.window;
  EXPECT_FALSE(terminaltitles::showsMark("Terminal - ", ""));
  // An ordinary tab title is never believed after another name.
  EXPECT_FALSE(terminaltitles::shows("Terminal - ~/eps", "~/eps"));

  const std::vector<WindowInfo> windows = {titled(1, 10, "Terminal - ~/beta"), titled(2, 10, "Terminal - " + mark),
                                           titled(3, 10, "Terminal - " + mark + "8")};
  EXPECT_EQ(terminaltitles::windowShowingMark(windows, 10, mark)->number, 2u);
  EXPECT_FALSE(terminaltitles::windowShowing(windows, 10, mark));
}

TEST(TerminalWindowTitles, OnlyOneOrdinaryWindowOfTheProcessCounts) {
  const std::vector<WindowInfo> windows = {
      titled(1, 10, "~/beta"), titled(2, 10, "~/eps — Konsole"), titled(3, 11, "~/eps"),
      titled(4, 10, "~/eps", 3),  // a floating window of the same process
      titled(5, 10, "~/gamma"), titled(6, 10, "~/gamma"),
  };
  EXPECT_EQ(terminaltitles::windowShowing(windows, 10, "~/eps")->number, 2u);
  EXPECT_EQ(terminaltitles::windowShowing(windows, 11, "~/eps")->number, 3u);
  EXPECT_FALSE(terminaltitles::windowShowing(windows, 10, "~/gamma"));  // two show it: no guess
  EXPECT_EQ(terminaltitles::countShowing(windows, 10, "~/gamma"), 2);
  EXPECT_EQ(terminaltitles::countShowing(windows, 10, "~/eps"), 1);
  EXPECT_FALSE(terminaltitles::windowShowing(windows, 10, "~/delta"));
  EXPECT_FALSE(terminaltitles::windowShowing(windows, 12, "~/eps"));
  EXPECT_EQ(terminaltitles::ordinaryWindows(windows, 10), 4);
  EXPECT_EQ(terminaltitles::ordinaryWindows(windows, 12), 0);
}

TEST(TerminalTitleMark, TheMarkIsKeptOffTheStackAndControlCharactersNeverGoOut) {
  EXPECT_EQ(titlemark::showSequence("glimmerpod → pts/3"),
            std::optional<std::string>("\x1b[22;0t\x1b]2;glimmerpod → pts/3\x07"));
  EXPECT_EQ(titlemark::restoreSequence(), "\x1b[23;0t");
  for (std::string bad : {std::string("a\x07") + "b", std::string("a\x1b]0;x"), std::string("a\nb"),
                          std::string("a\x7f")})
    EXPECT_FALSE(titlemark::showSequence(bad)) << bad;
  // Nothing but a terminal device of this user is written to.
  DeviceTitleMarker marker;
  for (const char* device : {"/etc/passwd", "/dev/null", "/dev/pts/../../etc/passwd", "relative"})
    EXPECT_FALSE(marker.show(device, "x")) << device;
}

// A tab service that answers from a table, noting each request.
class ScriptedTabs final : public TerminalTabService {
 public:
  explicit ScriptedTabs(std::string program) : program_(std::move(program)) {}
  bool handles(std::string_view program) const override { return program == program_; }
  Expected<TerminalTabPick> pick(const TerminalTabRequest& request) override {
    asked.push_back(request.device);
    if (!answer) return makeError("not answering", ECONNREFUSED);
    if (onPick) onPick();
    return *answer;
  }
  // Marks the tab as Konsole does when `markShows` names a window (its
  // title takes the mark until the function given back runs); else cannot.
  Expected<std::function<void()>> markTab(const TerminalTabRequest& request, const std::string& mark) override {
    if (!markShows || !windows) return TerminalTabService::markTab(request, mark);
    marks.push_back("mark " + request.device);
    std::string kept;
    for (WindowInfo& w : windows->list)
      if (w.number == markShows) kept = std::exchange(w.name, mark);
    return std::function<void()>([this, kept] {
      marks.push_back("unmark");
      for (WindowInfo& w : windows->list)
        if (w.number == markShows) w.name = kept;
    });
  }
  std::optional<TerminalTabPick> answer;
  std::function<void()> onPick;
  std::vector<std::string> asked;
  jumptest::ListedWindows* windows = nullptr;
  std::uint32_t markShows = 0;
  std::vector<std::string> marks;

 private:
  std::string program_;
};

// A terminal whose windows show a mark at once: the window `shows` names
// (0: none) takes the mark's title, and gets its own back on restore.
class MarkingTerminal final : public TerminalTitleMarker {
 public:
  explicit MarkingTerminal(jumptest::ListedWindows& windows) : windows_(windows) {}
  Expected<void> show(const std::string& device, const std::string& mark) override {
    calls.push_back("show " + device);
    for (WindowInfo& w : windows_.list)
      if (w.number == shows) {
        kept = w.name;
        w.name = prefix + mark;
      }
    return {};
  }
  void restore(const std::string& device) override {
    calls.push_back("restore " + device);
    for (WindowInfo& w : windows_.list)
      if (w.number == shows) w.name = kept;
  }
  std::uint32_t shows = 0;
  std::string prefix;  // the terminal's own title before a program's
  std::string kept;
  std::vector<std::string> calls;

 private:
  jumptest::ListedWindows& windows_;
};

class SharedProcessJumpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // One terminal server (pid 300) with three windows, front to back; the
    // session's shell runs on pts5 in the one at the back.
    putOnTerminal(table, 301, 300, 301, "/bin/bash", "pts5");
    putOnTerminal(table, 302, 301, 301, "/usr/bin/claude", "pts5");
    windows.list = {titled(0xa01, 300, "~/beta"), titled(0xa02, 300, "~/gamma"), titled(0xa03, 300, "~/eps"),
                    titled(0xb01, 400, "~/eps")};
    konsole->windows = &windows;
  }
  Expected<TerminalJumpResult> jump(const std::string& program, bool withMarker = true) {
    table.put(300, 1, {"/usr/bin/" + program});
    std::vector<std::shared_ptr<TerminalTabService>> services = {konsole, gnome};
    TerminalJumpServices s{table, windows, workspace, desktops, commands, services, withMarker ? &marker : nullptr};
    s.titleWait = 0;
    return TerminalJump(s).jump("pts5");
  }

  FakeProcessTable table;
  jumptest::ListedWindows windows;
  jumptest::Desktops desktops;
  jumptest::RaiseRecorder workspace;
  jumptest::ScriptedCommands commands;
  MarkingTerminal marker{windows};
  std::shared_ptr<ScriptedTabs> konsole = std::make_shared<ScriptedTabs>("konsole");
  std::shared_ptr<ScriptedTabs> gnome = std::make_shared<ScriptedTabs>("gnome-terminal-");
};

TEST_F(SharedProcessJumpTest, TheTabServicesTitleNamesTheWindowRaised) {
  struct Case {
    const char* what;
    std::optional<TerminalTabPick> answer;
    std::uint32_t markShows;  // the window that shows a title mark; 0: none
    Via via;
    std::vector<std::uint32_t> raised;
    std::string note;  // what the log line adds
  } cases[] = {
      {"the window showing the tab", TerminalTabPick{"~/eps", false}, 0xa03, Via::TabService, {0xa03}, ""},
      // No title, or one no window shows: the mark tells the window.
      {"no title", TerminalTabPick{"", false}, 0xa03, Via::TabService, {0xa03}, ""},
      {"a title no window shows", TerminalTabPick{"~/zeta", false}, 0xa03, Via::TabService, {0xa03}, ""},
      {"presented, a mark tells", TerminalTabPick{"~/zeta", true}, 0xa02, Via::TabService, {0xa02}, ""},
      // Nor a mark: the front window, as before.
      {"no title, no mark", TerminalTabPick{"", false}, 0, Via::TabService, {0xa01},
       "konsole picked the tab; no single window shows its title → its front window raised"},
      // The terminal presented its window itself: nothing else is raised over it.
      {"presented, unknown window", TerminalTabPick{"~/zeta", true}, 0, Via::TabService, {},
       "konsole picked the tab; no single window shows its title → the terminal presents it"},
      {"presented, known window", TerminalTabPick{"~/eps", true}, 0, Via::TabService, {0xa03}, ""},
      // A service that does not answer: the title mark tells the window.
      {"no answer", std::nullopt, 0xa03, Via::WindowTitle, {0xa03}, "konsole did not pick the tab: not answering"},
  };
  for (const Case& c : cases) {
    konsole->answer = c.answer;
    marker.shows = c.markShows;
    workspace.raised.clear();
    auto result = jump("konsole");
    ASSERT_TRUE(result) << c.what << ": " << result.error().message;
    EXPECT_EQ(result->via, c.via) << c.what;
    EXPECT_EQ(workspace.raised, c.raised) << c.what;
    EXPECT_EQ(result->window, c.raised.empty() ? 0u : c.raised.front()) << c.what;
    EXPECT_EQ(jumpNote(*result), c.note) << c.what;
  }
  EXPECT_EQ(konsole->asked.size(), std::size(cases));
  EXPECT_EQ(konsole->asked.front(), "/dev/pts/5");
  EXPECT_TRUE(gnome->asked.empty());
}

TEST_F(SharedProcessJumpTest, TwoWindowsWithTheTabsTitleAreToldByAMarkTheServiceShows) {
  // Two windows of one folder: both show "~/eps". A service that marks the
  // tab itself (Konsole, whose title format shows no title a program sets)
  // is asked, not the device; its mark is taken back.
  windows.list = {titled(0xa01, 300, "~/eps"), titled(0xa02, 300, "~/beta"), titled(0xa03, 300, "~/eps")};
  konsole->answer = TerminalTabPick{"~/eps", false};
  konsole->markShows = 0xa03;
  auto result = jump("konsole");
  ASSERT_TRUE(result);
  EXPECT_EQ(result->via, Via::TabService);
  EXPECT_EQ(workspace.raised, (std::vector<std::uint32_t>{0xa03}));
  EXPECT_EQ(konsole->marks, (std::vector<std::string>{"mark /dev/pts/5", "unmark"}));
  EXPECT_TRUE(marker.calls.empty());
  EXPECT_EQ(windows.list[2].name, "~/eps");
  // A service that cannot mark: the device is sent the mark instead.
  workspace.raised.clear();
  gnome->answer = TerminalTabPick{"~/eps", true};
  marker.shows = 0xa01;
  result = jump("gnome-terminal-");
  ASSERT_TRUE(result);
  EXPECT_EQ(workspace.raised, (std::vector<std::uint32_t>{0xa01}));
  EXPECT_EQ(marker.calls, (std::vector<std::string>{"show /dev/pts/5", "restore /dev/pts/5"}));
  // Neither is asked to mark without leave to change what a terminal shows.
  workspace.raised.clear();
  konsole->marks.clear();
  result = jump("konsole", false);
  ASSERT_TRUE(result);
  EXPECT_EQ(workspace.raised, (std::vector<std::uint32_t>{0xa01}));
  EXPECT_TRUE(konsole->marks.empty());
}

TEST_F(SharedProcessJumpTest, TheOnlyWindowOfTheTerminalIsRaisedWhateverItsTitle) {
  // One window, titled after the terminal rather than the tab: the terminal
  // presented it, and it is raised too (a desktop may not let the terminal
  // take the focus by itself). Its other windows gone, the last one stays.
  windows.list = {titled(0xa02, 300, "Terminal"), titled(0xb01, 400, "~/zeta")};
  for (bool presented : {true, false}) {
    gnome->answer = TerminalTabPick{"~/zeta", presented};
    workspace.raised.clear();
    auto result = jump("gnome-terminal-");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->via, Via::TabService);
    EXPECT_EQ(workspace.raised, (std::vector<std::uint32_t>{0xa02})) << "presented: " << presented;
    EXPECT_EQ(jumpNote(*result), "gnome-terminal- picked the tab; its only window shows another title → that window raised");
  }
}

TEST_F(SharedProcessJumpTest, TheWindowIsToldByTheTitleItShowsAfterThePick) {
  // The window takes the picked tab's title only after the service answered.
  gnome->answer = TerminalTabPick{"~/eps", true};
  windows.list[2].name = "~/delta";
  gnome->onPick = [this] { windows.list[2].name = "~/eps"; };
  auto result = jump("gnome-terminal-");
  ASSERT_TRUE(result);
  EXPECT_EQ(workspace.raised, (std::vector<std::uint32_t>{0xa03}));
}

TEST_F(SharedProcessJumpTest, AMarkTellsTheWindowOfATerminalWithoutAServiceAndIsTakenBack) {
  marker.shows = 0xa02;
  auto result = jump("xfce4-terminal");
  ASSERT_TRUE(result);
  EXPECT_EQ(result->via, Via::WindowTitle);
  EXPECT_EQ(workspace.raised, (std::vector<std::uint32_t>{0xa02}));
  EXPECT_EQ(marker.calls, (std::vector<std::string>{"show /dev/pts/5", "restore /dev/pts/5"}));
  EXPECT_EQ(windows.list[1].name, "~/gamma");

  // A mark no window shows (the tab is not the current one of its window):
  // the front window, and the mark is taken back all the same.
  marker.shows = 0;
  marker.calls.clear();
  workspace.raised.clear();
  result = jump("foot");
  ASSERT_TRUE(result);
  EXPECT_EQ(result->via, Via::WindowOnly);
  EXPECT_EQ(workspace.raised, (std::vector<std::uint32_t>{0xa01}));
  EXPECT_EQ(marker.calls, (std::vector<std::string>{"show /dev/pts/5", "restore /dev/pts/5"}));
  EXPECT_EQ(jumpNote(*result), "no window of foot showed the terminal's title mark → its front window raised");
}

TEST_F(SharedProcessJumpTest, AMarkAfterTheTerminalsOwnTitleTellsTheWindow) {
  // xfce4-terminal shows a program's title after its own: "Terminal - <mark>".
  windows.list = {titled(0xa01, 300, "Terminal - ~/beta"), titled(0xa02, 300, "Terminal - ~/eps"),
                  titled(0xa03, 300, "Terminal - ~/gamma")};
  marker.shows = 0xa02;
  marker.prefix = "Terminal - ";
  auto result = jump("xfce4-terminal");
  ASSERT_TRUE(result);
  EXPECT_EQ(result->via, Via::WindowTitle);
  EXPECT_EQ(workspace.raised, (std::vector<std::uint32_t>{0xa02}));
  EXPECT_EQ(windows.list[1].name, "Terminal - ~/eps");
}

TEST_F(SharedProcessJumpTest, OfAProcesssWindowsOnlyTheOneShowingTheMarkShowsTheTerminal) {
  auto shows = [&](const std::string& program, std::uint32_t window, bool withMarker = true) {
    table.put(300, 1, {"/usr/bin/" + program});
    TerminalJumpServices s{table, windows, workspace, desktops, commands, {konsole, gnome},
                           withMarker ? &marker : nullptr};
    s.titleWait = 0;
    return TerminalJump(s).shows("pts5", window);
  };
  marker.shows = 0xa03;
  EXPECT_TRUE(shows("xfce4-terminal", 0xa03));
  EXPECT_FALSE(shows("xfce4-terminal", 0xa01));
  EXPECT_FALSE(shows("xfce4-terminal", 0xb01)) << "another process's window";
  EXPECT_EQ(marker.calls.size(), 4u) << "shown and taken back for each window of the process";
  EXPECT_EQ(windows.list[2].name, "~/eps");
  // The session's tab is current nowhere: no window shows it.
  marker.shows = 0;
  EXPECT_FALSE(shows("gnome-terminal-", 0xa03));
  // Without leave to mark, no window of several can be told.
  marker.shows = 0xa03;
  marker.calls.clear();
  EXPECT_FALSE(shows("xfce4-terminal", 0xa03, false));
  EXPECT_TRUE(marker.calls.empty());
  // Konsole's service marks the tab; no tab is picked.
  konsole->markShows = 0xa02;
  EXPECT_TRUE(shows("konsole", 0xa02));
  EXPECT_EQ(konsole->marks, (std::vector<std::string>{"mark /dev/pts/5", "unmark"}));
  EXPECT_TRUE(konsole->asked.empty());
  EXPECT_TRUE(gnome->asked.empty());
  EXPECT_TRUE(workspace.raised.empty());
}

TEST_F(SharedProcessJumpTest, NoMarkIsWrittenWhereNoneIsNeededOrAllowed) {
  marker.shows = 0xa03;
  // One window of its own: it is the one.
  windows.list = {titled(0xa01, 300, "~/eps"), titled(0xb01, 400, "~/beta")};
  auto result = jump("xterm");
  ASSERT_TRUE(result);
  EXPECT_EQ(workspace.raised, (std::vector<std::uint32_t>{0xa01}));
  // Several windows but no marker given (a test's jump, or a desktop that
  // must not write to terminals): the front one, as before.
  SetUp();
  workspace.raised.clear();
  result = jump("xfce4-terminal", false);
  ASSERT_TRUE(result);
  EXPECT_EQ(result->via, Via::WindowOnly);
  EXPECT_EQ(workspace.raised, (std::vector<std::uint32_t>{0xa01}));
  EXPECT_TRUE(marker.calls.empty());
  // Locating changes nothing: no service asked, no mark.
  TerminalJumpServices s{table, windows, workspace, desktops, commands, {konsole}, &marker};
  table.put(300, 1, {"/usr/bin/konsole"});
  EXPECT_TRUE(TerminalJump(s).locate("pts5"));
  EXPECT_TRUE(konsole->asked.empty());
  EXPECT_TRUE(marker.calls.empty());
}

}  // namespace
}  // namespace gp
