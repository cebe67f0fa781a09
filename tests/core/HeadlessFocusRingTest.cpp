// The focus ring's stand-in: which rows keep a ring and when a lasting
// caption follows or goes.
#include <gtest/gtest.h>

#include "tests/support/standins/HeadlessFocusRing.h"
#include "app/settings/AppSettings.h"
#include "platform/foundation/ManualScheduler.h"
#include "platform/foundation/MemoryDefaults.h"
#include "platform/foundation/NotificationCenter.h"

namespace gp {
namespace {

class HeadlessFocusRingTest : public ::testing::Test {
 protected:
  // With no terminalApp set and isDesktop left alone, such a row stands for a session in an
  // editor's terminal.
  static SessionRow row(std::int32_t shell, std::string tty) {
    SessionRow r;
    r.cwd = "/p";
    r.tty = std::move(tty);
    r.shellPid = shell;
    r.status = SessionStatus::working;
    return r;
  }

  // The order matters: members are built from the top down, and center needs sched, settings needs
  // defaults and center, and ring needs settings and sched.
  ManualScheduler sched;
  MemoryDefaults defaults;
  NotificationCenter center{sched};
  AppSettings settings{defaults, center, "/nonexistent/data", [] { return std::vector<std::string>{"en"}; }};
  HeadlessFocusRing ring{settings, sched.makeSerial(kRingQueueLabel)};
};

TEST_F(HeadlessFocusRingTest, AlwaysOnRingsGoAroundEditorTerminalsWhenEnabled) {
  SessionRow editor = row(1, "pts1");
  SessionRow terminal = row(2, "pts2");
  terminal.terminalApp = TerminalApp::terminal;
  SessionRow desktop = row(3, "");
  desktop.isDesktop = true;

  // The same three rows are passed before and after the setting is turned on, so only the setting
  // can explain the ring that appears.
  ring.updateAlwaysOn({editor, terminal, desktop});
  EXPECT_TRUE(ring.alwaysOnRows().empty()) << "the always-on ring is off by default";

  settings.setRingAlwaysOn(true);
  ring.updateAlwaysOn({editor, terminal, desktop});
  EXPECT_EQ(ring.alwaysOnRows(), std::set<std::string>{editor.id()});
  ring.updateAlwaysOn({});
  EXPECT_TRUE(ring.alwaysOnRows().empty()) << "rows that are gone lose their ring";

  ring.updateAlwaysOn({editor});
  // With highlights off, the empty list that cleared the rings a few lines above must change
  // nothing, so the editor's ring stays.
  settings.setHighlightsEnabled(false);
  ring.updateAlwaysOn({});
  EXPECT_EQ(ring.alwaysOnRows().size(), 1u) << "switched off: nothing is touched";
}

// One call to published has to do the work of both updateAlwaysOn and refreshLiveCaption. The
// duration is set to forever because a refresh leaves a caption that ends by itself alone.
TEST_F(HeadlessFocusRingTest, APublishUpdatesTheRingsThenTheCaption) {
  settings.setRingAlwaysOn(true);
  settings.setCaptionDuration(AppSettings::CaptionDuration::forever);
  SessionRow r = row(7, "pts1");
  ring.showCaption(7);
  ring.published({r});
  EXPECT_EQ(ring.alwaysOnRows(), std::set<std::string>{r.id()});
  EXPECT_EQ(ring.captionRow(), r.id());
}

// The manual scheduler holds queued work until it is told to run, which makes the moment between
// the call and the work visible.
TEST_F(HeadlessFocusRingTest, PrewarmRunsOnTheRingQueue) {
  ring.prewarm();
  EXPECT_FALSE(ring.prewarmed()) << "it returns at once";
  sched.runUntilIdle();
  EXPECT_TRUE(ring.prewarmed());
}

// A caption is tied to a shell's pid, here 7, and a refresh looks for that pid among the rows
// wherever it stands. If no row has it, a lasting caption ends.
TEST_F(HeadlessFocusRingTest, ALastingCaptionFollowsItsShellOrGoes) {
  ring.showCaption(7);
  ring.refreshLiveCaption({});
  EXPECT_EQ(ring.captionShell(), 7) << "a caption that ends by itself is left alone";

  settings.setCaptionDuration(AppSettings::CaptionDuration::forever);
  SessionRow r = row(7, "pts1");
  ring.refreshLiveCaption({row(8, "pts2"), r});
  EXPECT_EQ(ring.captionRow(), r.id());
  ring.refreshLiveCaption({row(8, "pts2")});
  EXPECT_FALSE(ring.captionShell());
}

}  // namespace
}  // namespace gp
