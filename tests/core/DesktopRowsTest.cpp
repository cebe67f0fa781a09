/*
 * Checks how a snapshot of the desktop app's windows turns into session rows. One test feeds
 * rowsFor a snapshot built by hand and compares the rows field by field; the other reads rows
 * through the DesktopRowSource interface, with a watcher over the simulated scene behind it,
 * before and after the app quits.
 */
#include "app/core/desktop/DesktopRows.h"

#include <gtest/gtest.h>

#include "app/core/desktop/DesktopFolders.h"
#include "tests/core/DesktopSceneSupport.h"
#include "tests/support/StatusWords.h"

namespace gp {
namespace {

TEST(DesktopRows, OneRowPerWindowNumberedWithinItsPseudoFolder) {
  const DesktopSnapshot snapshot{812,
                                 {{41, false, SessionStatus::working, "Trip plans", "Opus 4.1"},
                                  {43, true, SessionStatus::done, "Landing page", ""},
                                  {42, false, SessionStatus::idle, "", ""}}};
  auto rows = DesktopRows::rowsFor(snapshot);
  // Must stop the test on a mismatch, because the loop below uses the row index to read the three
  // expected entries.
  ASSERT_EQ(rows.size(), 3u);

  struct Expect {
    std::uint32_t wid;
    const char* cwd;
    std::int64_t seq;
    const char* status;
    const char* taskTitle;
    const char* model;
  };
  // Rows keep the snapshot's order while each pseudo folder counts for itself: 41 and 42 are
  // numbers 1 and 2 of "Claude App", and 43 between them is number 1 of "Claude Design".
  const Expect expected[] = {
      {41, "Claude App", 1, "working", "Trip plans", "Opus 4.1"},
      {43, "Claude Design", 1, "done", "Landing page", ""},
      {42, "Claude App", 2, "idle", "", ""},
  };
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const SessionRow& r = rows[i];
    const Expect& e = expected[i];
    SCOPED_TRACE(e.wid);
    EXPECT_EQ(r.title, e.cwd);
    EXPECT_EQ(r.folder, e.cwd);
    EXPECT_EQ(r.cwd, e.cwd);
    EXPECT_TRUE(isDesktopCwd(r.cwd));
    EXPECT_EQ(r.shellPid, 812);
    EXPECT_EQ(r.tty, "");
    EXPECT_EQ(r.status, test::status(e.status));
    EXPECT_EQ(r.taskTitle, e.taskTitle);
    EXPECT_EQ(r.seq, e.seq);
    EXPECT_EQ(r.model, e.model);
    EXPECT_TRUE(r.isDesktop);
    EXPECT_EQ(r.desktopWid, e.wid);
    EXPECT_EQ(r.id(), "desktop:" + std::to_string(e.wid));
    EXPECT_FALSE(r.terminalApp.has_value());
    EXPECT_EQ(r.editor, EditorApp::vscode);
    EXPECT_EQ(r.step, "");
    EXPECT_TRUE(r.agents.empty());
    EXPECT_EQ(r.workSec + r.tokens + r.ctxTokens + r.ctxLimit + r.bgAgents + r.bgShells, 0);
    EXPECT_EQ(r.bgShellsSince, 0);
    EXPECT_FALSE(r.tokensExact);
  }
  EXPECT_TRUE(DesktopRows::rowsFor(DesktopSnapshot{812, {}}).empty());
}

TEST(DesktopRows, FollowTheWatcher) {
  test::DesktopScene scene;
  DesktopRows source(*scene.watcher);
  DesktopRowSource& asDiscoverySeesIt = source;

  auto rows = asDiscoverySeesIt.desktopRows();
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].id(), "desktop:41");
  EXPECT_EQ(rows[0].cwd, "Claude App");
  EXPECT_EQ(rows[0].seq, 1);
  EXPECT_EQ(rows[0].shellPid, test::kDesktopPid);
  EXPECT_EQ(rows[1].cwd, "Claude App");
  EXPECT_EQ(rows[1].seq, 2);
  EXPECT_EQ(rows[2].cwd, "Claude Design");
  EXPECT_EQ(rows[2].seq, 1);

  ASSERT_TRUE(scene.desktop->quitApplication(test::kDesktopPid).ok());
  // The clock is not advanced between the two calls, so the quit has to show without waiting for
  // the next probe interval.
  EXPECT_TRUE(asDiscoverySeesIt.desktopRows().empty());
}

}  // namespace
}  // namespace gp
