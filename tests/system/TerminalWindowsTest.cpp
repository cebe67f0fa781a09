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

TEST(TerminalWindowTitles, OnlyOneOrdinaryWindowOfTheProcessCounts) {
  const std::vector<WindowInfo> windows = {
      titled(1, 10, "~/beta"), titled(2, 10, "~/eps — Konsole"), titled(3, 11, "~/eps"),
      titled(4, 10, "~/eps", 3),  // a floating window of the same process
      titled(5, 10, "~/gamma"), titled(6, 10, "~/gamma"),
  };
  EXPECT_EQ(terminaltitles::windowShowing(windows, 10, "~/eps")->number, 2u);
  EXPECT_EQ(terminaltitles::windowShowing(windows, 11, "~/eps")->number, 3u);
  EXPECT_FALSE(terminaltitles::windowShowing(windows, 10, "~/gamma"));  // two show it: no guess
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
  std::optional<TerminalTabPick> answer;
  std::function<void()> onPick;
  std::vector<std::string> asked;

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
        w.name = mark;
      }
    return {};
  }
  void restore(const std::string& device) override {
    calls.push_back("restore " + device);
    for (WindowInfo& w : windows_.list)
      if (w.number == shows) w.name = kept;
  }
  std::uint32_t shows = 0;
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
    Via via;
    std::vector<std::uint32_t> raised;
    std::string note;  // what the log line adds
  } cases[] = {
      {"the window showing the tab", TerminalTabPick{"~/eps", false}, Via::TabService, {0xa03}, ""},
      // No title, or one no window shows: the front window, as before.
      {"no title", TerminalTabPick{"", false}, Via::TabService, {0xa01},
       "konsole picked the tab; no single window shows its title → its front window raised"},
      {"a title no window shows", TerminalTabPick{"~/zeta", false}, Via::TabService, {0xa01},
       "konsole picked the tab; no single window shows its title → its front window raised"},
      // The terminal presented its window itself: nothing else is raised over it.
      {"presented, unknown window", TerminalTabPick{"~/zeta", true}, Via::TabService, {},
       "konsole picked the tab; no single window shows its title → the terminal presents it"},
      {"presented, known window", TerminalTabPick{"~/eps", true}, Via::TabService, {0xa03}, ""},
      // A service that does not answer: the title mark tells the window.
      {"no answer", std::nullopt, Via::WindowTitle, {0xa03}, "konsole did not pick the tab: not answering"},
  };
  marker.shows = 0xa03;
  for (const Case& c : cases) {
    konsole->answer = c.answer;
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
