// The attention services that work before toasts and jumps exist: the
// reaction to a newly focused terminal, the publish-step overlays and home
// tracking.
#include <gtest/gtest.h>

#include "ServiceFakes.h"
#include "app/core/standins/BasicAttention.h"
#include "tests/support/TempDir.h"

namespace gp {
namespace {

SessionRow row(std::int32_t shell, std::string status, std::string tty) {
  SessionRow r;
  r.cwd = "/p/" + tty;
  r.tty = std::move(tty);
  r.shellPid = shell;
  r.status = std::move(status);
  return r;
}

class BasicAttentionTest : public ::testing::Test {
 protected:
  void focus(const std::string& token) { dir.write("active-terminal", token); }

  test::TempDir dir;
  test::FakeWorkspace workspace;
  int refreshes = 0;
  BasicAttention attention{dir.path(), workspace, "com.glimmerpod.app", [this] { ++refreshes; }};
};

TEST_F(BasicAttentionTest, FocusingATerminalChecksItsNeedsAndAcknowledgesItsDone) {
  SessionRow needsA = row(100, "needs", "pts1");
  SessionRow needsB = row(200, "needs", "pts2");
  SessionRow doneC = row(300, "done", "pts3");
  std::vector<SessionRow> rows = {needsA, needsB, doneC};

  focus("100:1");
  attention.noteLaunchFocusToken("100:1");  // focused before launch: no change
  attention.dismissFocusedToast(rows);
  EXPECT_TRUE(attention.checking().empty());

  focus("200:1");
  attention.checking().enter(needsA);
  attention.dismissFocusedToast(rows);
  EXPECT_EQ(attention.checking().ids(), std::set<std::string>{needsB.id()});
  EXPECT_EQ(attention.applyChecking(rows)[1].status, "checking");

  focus("300:2");
  attention.dismissFocusedToast(rows);
  EXPECT_TRUE(attention.checking().empty()) << "another terminal ends B's checking";
  EXPECT_EQ(refreshes, 1);
  EXPECT_EQ(attention.applyAck(rows)[2].status, "seen");

  // The same token again, or one naming no terminal, does nothing.
  attention.dismissFocusedToast(rows);
  for (const char* token : {"0:3", "-5:1", "zsh", ""}) {
    focus(token);
    attention.dismissFocusedToast(rows);
    EXPECT_EQ(attention.lastFocusToken(), token);
  }
  EXPECT_EQ(refreshes, 1);
}

TEST_F(BasicAttentionTest, PruningDropsSessionsNoLongerWaiting) {
  SessionRow needs = row(100, "needs", "pts1");
  attention.checking().enter(needs);
  attention.pruneChecking({needs});
  EXPECT_FALSE(attention.checking().empty());
  needs.status = "working";
  attention.pruneChecking({needs});
  EXPECT_TRUE(attention.checking().empty());
}

TEST_F(BasicAttentionTest, HomeIsTheFrontAppUnlessItShowsAWaitingSession) {
  std::vector<SessionRow> rows = {row(100, "needs", "pts1"), row(200, "idle", "pts2")};
  struct Case {
    const char* name;
    std::string bundleId;
    std::string token;
    bool desktopWaiting;
    bool becomesHome;
  };
  const Case cases[] = {
      {"a browser", "org.example.browser", "", false, true},
      {"this app", "com.glimmerpod.app", "", false, false},
      {"an editor on a waiting terminal", "com.microsoft.VSCode", "100:1", false, false},
      {"an editor on another terminal", "com.microsoft.VSCode", "200:1", false, true},
      {"an editor without a token", "com.exafunction.windsurf", "", false, true},
      {"the desktop app with a waiting window", "com.anthropic.claudefordesktop", "", true, false},
      {"the desktop app without one", "com.anthropic.claudefordesktop", "", false, true},
  };
  pid_t pid = 500;
  for (const Case& c : cases) {
    workspace.apps = {RunningApplication{++pid, c.bundleId, c.name, "", false, true}};
    focus(c.token);
    std::vector<SessionRow> these = rows;
    if (c.desktopWaiting) {
      SessionRow desktop = row(900, "paused", "");
      desktop.isDesktop = true;
      these.push_back(desktop);
    }
    attention.trackHome(these);
    ASSERT_EQ(attention.homeApp().has_value() && attention.homeApp()->pid == pid, c.becomesHome)
        << c.name;
  }
  workspace.apps.clear();
  attention.trackHome(rows);  // no front application: home stays
  EXPECT_TRUE(attention.homeApp());
}

TEST_F(BasicAttentionTest, TheFlashCheckReactsToATokenChangeOnce) {
  workspace.apps = {RunningApplication{42, "org.example.term", "Term", "", false, true}};
  attention.noteLaunchFocusToken("");
  attention.checkFocusFlash({});
  EXPECT_FALSE(attention.homeApp()) << "unchanged token";
  focus("7:1");
  attention.checkFocusFlash({});
  EXPECT_EQ(attention.lastFlashToken(), "7:1");
  ASSERT_TRUE(attention.homeApp());
  EXPECT_EQ(attention.homeApp()->pid, 42);
}

TEST_F(BasicAttentionTest, TransitionsRecordTheLastStatuses) {
  SessionRow a = row(1, "working", "pts1");
  attention.notifyTransitions({a});
  EXPECT_EQ(attention.lastStatus().at(a.id()), "working");
  attention.notifyTransitions({});
  EXPECT_TRUE(attention.lastStatus().empty());
}

}  // namespace
}  // namespace gp
