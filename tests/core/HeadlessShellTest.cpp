// The shell's stand-in: window state, the capsule's animation and rendering.
#include <gtest/gtest.h>

#include "tests/support/standins/HeadlessShell.h"
#include "tests/core/CoreFakes.h"
#include "tests/support/StatusWords.h"

namespace gp {
namespace {

SessionRow row(std::string_view status, std::string tty) {
  SessionRow r;
  r.status = test::status(status);
  r.tty = std::move(tty);
  return r;
}

// The callback counts openings of the popover and of the main window together: one for the
// popover, then two for the main window, which makes 3.
TEST(HeadlessShellTest, WindowsOpenCloseAndRebuild) {
  int opened = 0;
  test::FakeSessions sessions;
  HeadlessShell shell(sessions, [&] { ++opened; });
  shell.togglePopover();
  EXPECT_TRUE(shell.isPopoverShown());
  shell.togglePopover();
  EXPECT_FALSE(shell.isPopoverShown());
  EXPECT_EQ(opened, 1) << "closing is not opening";

  shell.showMainWindow(MainTab::stats);
  EXPECT_TRUE(shell.isMainWindowShown());
  EXPECT_EQ(shell.mainWindowTab(), MainTab::stats);
  // A parked window counts as not shown, but it is told apart from a closed one.
  shell.parkMainWindow();
  EXPECT_FALSE(shell.isMainWindowShown());
  EXPECT_TRUE(shell.isMainWindowParked());
  shell.showMainWindow(shell.mainWindowTab());
  EXPECT_TRUE(shell.isMainWindowShown());
  EXPECT_EQ(opened, 3);

  shell.togglePopover();
  // Both windows are open at this point. A rebuild closes the popover for good and brings back
  // only the main window; once that is closed, a second rebuild must not reopen it.
  shell.rebuildUIWholesale();
  EXPECT_FALSE(shell.isPopoverShown());
  EXPECT_TRUE(shell.isMainWindowShown());
  EXPECT_EQ(shell.mainWindowTab(), MainTab::settings) << "reopened on the settings tab";
  shell.closeMainWindow();
  shell.rebuildUIWholesale();
  EXPECT_FALSE(shell.isMainWindowShown());
}

TEST(HeadlessShellTest, TheCapsuleTurnsOnlyWhileSomethingWorks) {
  test::FakeSessions sessions;
  HeadlessShell shell(sessions, {});
  // One row needs attention and one is idle, but none is working, so the tick leaves the spinner
  // at 0.
  sessions.rows_ = {row("idle", "pts1"), row("needs", "pts2")};
  shell.published(sessions.rows_);
  shell.tick();
  EXPECT_EQ(shell.spinnerIndex(), 0);
  EXPECT_EQ(shell.buttonCounts(),
            (std::map<SessionStatus, int>{{SessionStatus::needs, 1}, {SessionStatus::idle, 1}}));
  std::vector<SessionRow> busy = {row("working", "pts1"), row("needs", "pts2"), row("needs", "pts3")};
  // The rows change without a call to published, so the shell has to take them from the sessions
  // object. Two ticks then move the spinner from 0 to 2.
  sessions.rows_ = busy;
  shell.tick();
  shell.tick();
  EXPECT_EQ(shell.spinnerIndex(), 2);
  // A status without rows has no entry at all, rather than one of 0: idle is gone from the map.
  EXPECT_EQ(shell.buttonCounts(),
            (std::map<SessionStatus, int>{{SessionStatus::needs, 2}, {SessionStatus::working, 1}}));

  UsageSnapshot usage;
  usage.sessionPct = 12;
  shell.renderRows(busy, usage);
  EXPECT_EQ(shell.renderedRows().size(), 3u);
  EXPECT_EQ(shell.renderedUsage()->sessionPct, 12);
}

}  // namespace
}  // namespace gp
