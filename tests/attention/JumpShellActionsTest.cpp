// The shell's actions: to the jumps while the attention floor lives, to the
// actions underneath before and after. And every jump, whoever asks for it
// (a row, a recent project, a toast, the hot key, an automatic jump), writes
// one log line that names who asked.
#include <gtest/gtest.h>

#include "app/attention/JumpShellActions.h"
#include "tests/attention/JumpFixture.h"

namespace gp::test {
namespace {

// Runs one JumpShellActions over a fallback that records its calls, with JumpFixture supplying the
// simulated desktop, scheduler, settings and log. Calls made before attach(), or once the floor is
// destroyed, have to land in the fallback's list; calls in between have to show up as desktop
// scripts, open requests and log lines instead. Jump work is finished by advancing the scheduler,
// so its effects are checked only after that.
class LoggingActions final : public ShellActions {
 public:
  void focus(const SessionRow& row) override { calls.push_back("focus " + row.tty); }
  std::optional<std::string> openProject(const std::string& path) override {
    calls.push_back("open " + path);
    return std::nullopt;
  }
  bool isFullscreenSpace(std::uint32_t displayId) const override { return displayId == 7; }
  void switchToSpace(std::uint32_t windowNumber) override { calls.push_back("space " + std::to_string(windowNumber)); }
  std::vector<std::string> calls;
};

class JumpShellActionsTest : public JumpFixture {
 protected:
  void SetUp() override {
    loadScene();
    scanWindows();
  }
  LoggingActions before;
  // Holds a reference to the fallback, so it has to be declared after it.
  JumpShellActions actions{before};
};

TEST_F(JumpShellActionsTest, RowsJumpOnlyWhileTheFloorIsThere) {
  const SessionRow row = terminalRow(4301, "pts3", "proj", SessionStatus::needs);
  actions.focus(row);
  actions.attach(floor->jumpsHandle());
  actions.focus(row);
  actions.switchToSpace(41);
  actions.openProject(cwd("nowhere"));
  sched.advance(0.2);
  EXPECT_EQ(desktop->scripts().size(), 1u);
  EXPECT_EQ(desktop->currentSpace(1), 2u) << "the jump's Space switcher showed window 41's Space";
  ASSERT_EQ(desktop->openRequests().size(), 1u);
  EXPECT_TRUE(actions.isFullscreenSpace(7));

  // Nothing detaches the handle given to attach(); the actions must notice by themselves that the
  // floor is gone.
  attention.reset();
  floor.reset();
  actions.focus(row);
  actions.openProject("/p");
  // Only the first and the last two calls are here: the focus, Space switch and open made while
  // attached must not reach the fallback as well.
  EXPECT_EQ(before.calls, (std::vector<std::string>{"focus pts3", "focus pts3", "open /p"}));
}

TEST_F(JumpShellActionsTest, EveryJumpWritesOneLineNamingWhoAsked) {
  // Keeps the setting's own jumps out of the counts; the last way still jumps because it calls
  // focusAutomatically directly.
  settings.setAutoJumpNextNeeds(false);
  actions.attach(floor->jumpsHandle());
  SessionRow row = terminalRow(4301, "pts3", "proj", SessionStatus::working);
  publish({row});
  row.status = SessionStatus::needs;
  publish({row});
  ASSERT_EQ(toasts->shown.size(), 1u) << "the session's \"needs\" toast";
  const std::string path = toasts->shown.front().path;
  struct Way {
    const char* asker;
    std::function<void()> ask;
  } ways[] = {
      {"list", [&] { actions.focus(row); }},
      {"recent project", [&] { actions.openProject(row.cwd); }},
      {"toast", [&] { toasts->clicks.at(path)(); }},
      {"hotkey (idx 0/1)", [&] { attention->jumpToNextAttention(); }},
      {"automatic (an answered session)", [&] { floor->jumps().focusAutomatically(row, "an answered session"); }},
  };
  for (const Way& way : ways) {
    log.clear();
    // Scripts pile up over the whole loop while the log is cleared, so only the difference counts.
    const std::size_t scripts = desktop->scripts().size();
    way.ask();
    sched.advance(0.2);
    EXPECT_EQ(desktop->scripts().size(), scripts + 1) << way.asker;
    EXPECT_EQ(log.linesIn("GP jump: " + std::string(way.asker) + " →"),
              std::vector<std::string>{"GP jump: " + std::string(way.asker) +
                                       " → task proj status=needs tty=pts3 shellPid=4301"});
    // Counts jump lines under any asker, so a second line naming somebody else fails too.
    std::size_t jumpLines = 0;
    for (const std::string& line : log.linesIn("GP jump:")) jumpLines += line.find(" → task proj status=") != std::string::npos;
    EXPECT_EQ(jumpLines, 1u) << way.asker;
  }
}

}  // namespace
}  // namespace gp::test
