// The shell's actions: to the jumps while the attention floor lives, to the
// actions underneath before and after.
#include <gtest/gtest.h>

#include "app/attention/JumpShellActions.h"
#include "tests/attention/JumpFixture.h"

namespace gp::test {
namespace {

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

  attention.reset();
  floor.reset();
  actions.focus(row);
  actions.openProject("/p");
  EXPECT_EQ(before.calls, (std::vector<std::string>{"focus pts3", "focus pts3", "open /p"}));
}

}  // namespace
}  // namespace gp::test
