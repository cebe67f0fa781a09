// The attention services that work before toasts and jumps exist: the
// reaction to a newly focused terminal, the pruning of "checking", home
// tracking and the status record.
#include <gtest/gtest.h>

#include "ServiceFakes.h"
#include "app/core/Acknowledgements.h"
#include "app/core/CheckingMarks.h"
#include "app/core/standins/BasicAttention.h"
#include "tests/core/CoreFakes.h"
#include "tests/support/StatusWords.h"
#include "tests/support/TempDir.h"

namespace gp {
namespace {

SessionRow row(std::int32_t shell, std::string_view status, std::string tty, std::string cwd = "") {
  SessionRow r;
  // The folder must be settled before tty is moved from, since the default is built out of it:
  // with no cwd given, "pts1" yields "/p/pts1". Rows on different terminals thus get different
  // folders without the test naming them.
  r.cwd = cwd.empty() ? "/p/" + tty : std::move(cwd);
  r.tty = std::move(tty);
  r.shellPid = shell;
  r.status = test::status(status);
  return r;
}

class BasicAttentionTest : public ::testing::Test {
 protected:
  // Rewrites the token file in the folder that `attention` was given. Nothing reacts at this
  // point; the change is noticed when the test next calls into `attention`.
  void focus(const std::string& token) { dir.write("active-terminal", token); }
  // Lays both overlays over the raw rows, acknowledgements first and checking marks on their
  // result, and keeps the row order so tests can compare by position.
  std::vector<SessionStatus> shown(const std::vector<SessionRow>& rows) {
    std::vector<SessionStatus> out;
    for (const SessionRow& r : checking.apply(acked.apply(rows))) out.push_back(r.status);
    return out;
  }

  test::TempDir dir;
  test::FakeWorkspace workspace;
  test::FakeSessions sessions;
  test::CountingRequests requests;
  Acknowledgements acked;
  CheckingMarks checking;
  // Has to stay below the members it is built from: C++ initialises members in declaration order,
  // so moving it up would pass objects that are not yet constructed.
  BasicAttention attention{BasicAttention::Parts{sessions, requests, acked, checking, workspace,
                                                 dir.path(), "com.glimmerpod.app"}};
};

TEST_F(BasicAttentionTest, FocusingATerminalHandlesEverySessionInIt) {
  // Terminal 100 hosts four sessions (one folder each); terminal 200 one.
  const std::vector<SessionRow> rows = {
      row(100, "needs", "pts1", "/a"), row(100, "done", "pts1", "/b"),
      row(100, "needs", "pts1", "/c"), row(100, "done", "pts1", "/d"),
      row(100, "working", "pts1", "/e"), row(200, "needs", "pts2")};
  // A mark on the other terminal, set beforehand, shows that focusing terminal 100 also takes
  // marks away: rows[5] must be gone from the ids below.
  checking.enter(rows[5]);

  focus("100:1");
  attention.dismissFocusedToast(rows);
  EXPECT_EQ(checking.ids(), (std::set<std::string>{rows[0].id(), rows[2].id()}))
      << "both waiting sessions of the terminal, and none of another";
  EXPECT_EQ(acked.entries().size(), 2u) << "both finished sessions";
  EXPECT_EQ(requests.refreshes, 1) << "one refresh for the whole terminal";
  EXPECT_EQ(requests.renders, 1);
  // What the next publish shows.
  using S = SessionStatus;
  // Row by row: the two waiting sessions turn to checking, the two finished ones to seen, the
  // working one is untouched, and the session on terminal 200 reads needs again because its mark
  // was dropped.
  EXPECT_EQ(shown(rows), (std::vector<SessionStatus>{S::checking, S::seen, S::checking, S::seen,
                                                     S::working, S::needs}));

  // The same token again does nothing.
  attention.dismissFocusedToast(rows);
  EXPECT_EQ(requests.refreshes, 1);
}

TEST_F(BasicAttentionTest, ATokenNamingNoTerminalOnlyMovesTheLastToken) {
  const std::vector<SessionRow> rows = {row(100, "needs", "pts1")};
  focus("100:1");
  // Stores the token as already handled, so the following call sees no change and leaves the
  // waiting row unmarked.
  attention.noteLaunchFocusToken("100:1");  // focused before launch: no change
  attention.dismissFocusedToast(rows);
  EXPECT_TRUE(checking.empty());
  // Each token differs from the one before it, so each counts as a change and is stored, but a
  // zero, a negative number, a word and an empty file all name no terminal and mark nothing.
  for (const char* token : {"0:3", "-5:1", "zsh", ""}) {
    focus(token);
    attention.dismissFocusedToast(rows);
    EXPECT_EQ(attention.lastFocusToken(), token);
  }
  EXPECT_TRUE(checking.empty());
  EXPECT_EQ(requests.refreshes, 0);
}

TEST_F(BasicAttentionTest, APublishPrunesAfterReactingToTheFocusedTerminal) {
  SessionRow waiting = row(100, "needs", "pts1");
  SessionRow answered = row(200, "needs", "pts2");
  checking.enter(answered);
  // Changed only after the mark was entered, because enter() refuses a row that is not in needs.
  answered.status = SessionStatus::working;
  focus("100:1");
  attention.published({waiting, answered});
  EXPECT_EQ(checking.ids(), std::set<std::string>{waiting.id()});
  // The record keeps the status as published: the session now carries a checking mark, yet needs
  // is what is stored.
  EXPECT_EQ(attention.lastStatus().at(waiting.id()), SessionStatus::needs);
}

TEST_F(BasicAttentionTest, HomeIsTheFrontAppUnlessItShowsAWaitingSession) {
  const std::vector<SessionRow> rows = {row(100, "needs", "pts1"), row(200, "idle", "pts2")};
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
    // A new pid for each case tells a home set now from one left by an earlier case. The browser
    // becomes home as 501; in the next case home is still 501 while pid is 502, so the comparison
    // is false as expected.
    workspace.apps = {RunningApplication{++pid, c.bundleId, c.name, "", false, true}};
    focus(c.token);
    // Starts again from the two terminal rows, so the desktop row of one case cannot decide the
    // next.
    sessions.rows_ = rows;
    if (c.desktopWaiting) {
      // The desktop row is paused rather than needs, and that alone keeps the desktop app from
      // becoming home; the last case, without this row, does become home.
      SessionRow desktop = row(900, "paused", "");
      desktop.isDesktop = true;
      sessions.rows_.push_back(desktop);
    }
    attention.trackHome();
    ASSERT_EQ(attention.homeApp().has_value() && attention.homeApp()->pid == pid, c.becomesHome)
        << c.name;
  }
  workspace.apps.clear();
  attention.trackHome();  // no front application: home stays
  EXPECT_TRUE(attention.homeApp());
}

TEST_F(BasicAttentionTest, TheFlashCheckReactsToATokenChangeOnce) {
  workspace.apps = {RunningApplication{42, "org.example.term", "Term", "", false, true}};
  focus("7:1");
  attention.noteLaunchFlashToken("7:1");
  attention.checkFocusFlash();
  EXPECT_FALSE(attention.homeApp()) << "unchanged token";
  focus("8:1");
  attention.checkFocusFlash();
  // The new token is stored and the front application taken as home in the same check.
  EXPECT_EQ(attention.lastFlashToken(), "8:1");
  ASSERT_TRUE(attention.homeApp());
  EXPECT_EQ(attention.homeApp()->pid, 42);
}

TEST_F(BasicAttentionTest, TransitionsRecordTheLastStatuses) {
  SessionRow a = row(1, "working", "pts1");
  attention.notifyTransitions({a});
  EXPECT_EQ(attention.lastStatus().at(a.id()), SessionStatus::working);
  // An empty publish empties the record: the statuses are replaced as a whole, so a session that
  // has ended leaves no entry behind.
  attention.notifyTransitions({});
  EXPECT_TRUE(attention.lastStatus().empty());
}

}  // namespace
}  // namespace gp
