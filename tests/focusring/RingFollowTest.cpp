// A shown ring's life: the follow loop moving it with its pane, the shell's
// exit, the timeout, the parking of a caption that stays up, and the close
// button.
#include <gtest/gtest.h>

#include "FocusRingFixture.h"
#include "platform/system/AXNames.h"

namespace gp {
namespace {

using test::FocusRingFixture;
using CaptionDuration = AppSettings::CaptionDuration;
using CaptionStyle = AppSettings::CaptionStyle;
using RingStyle = AppSettings::RingStyle;

// Tests start with the editor in front and shell 100 reported as the active terminal, so a ring
// for pane 100 counts as focused until a test changes one of the two. Times passed to runTo count
// from the moment showPane returned.
class RingFollowTest : public FocusRingFixture {
 protected:
  // Must agree with the pane in one-pane.json, since the first test compares the shown ring with
  // the rectangle derived from it.
  static constexpr ScreenRect kPane{8, 610, 1424, 280};

  void SetUp() override {
    loadScene("one-pane.json");
    manifest(R"([{"pid": 100, "name": "zsh"}])");
    report("100:1");
    ASSERT_TRUE(desktop->setFrontmost(kEditor).ok());
  }
  // The pane as the editor lays it out, in accessibility coordinates.
  void placePane(ScreenRect ax) {
    // Position and size are two separate writes. The scheduler does not advance between them, so
    // no follow tick sees a pane with its new origin and its old size.
    const AXElement xterm = desktop->taggedElement("pane-1");
    ASSERT_TRUE(desktop->setElementAttribute(xterm, ax::Position, ScreenPoint{ax.x, ax.y}).ok());
    ASSERT_TRUE(desktop->setElementAttribute(xterm, ax::Size, ScreenSize{ax.width, ax.height}).ok());
  }
};

// One ring goes through three ticks: a changed origin is a move, a change below half a point is
// ignored, and a changed size is a redraw. The counts of moves and redraws are checked together,
// so that one kind of change cannot also trigger the other.
TEST_F(RingFollowTest, TheRingFollowsItsPaneEveryFifthOfASecond) {
  const double start = showPane(paneRing(100));
  EXPECT_EQ(display->current()->ringRect, paneRingRect(kPane));

  placePane({38, 600, 1424, 280});
  runTo(start, 0.19);
  EXPECT_TRUE(display->moves().empty()) << "the next tick is 0.2 s after the ring showed";
  runTo(start, 0.2);
  ASSERT_EQ(display->moves().size(), 1u);
  EXPECT_EQ(display->moves().back(), paneRingRect({38, 600, 1424, 280}));
  // The ring's own record has to follow the display, or the next tick would compare the pane with
  // an outdated rectangle.
  EXPECT_EQ(ring->shown().ringRect, paneRingRect({38, 600, 1424, 280}));
  EXPECT_TRUE(display->redrawn().empty()) << "a move keeps the running view";

  // Off by 0.3, 0.4 and 0.2 from the last place, all under the half point.
  placePane({38.3, 600.4, 1424.2, 280});
  runTo(start, 0.4);
  EXPECT_EQ(display->moves().size(), 1u) << "less than half a point is no move";
  EXPECT_TRUE(display->redrawn().empty());

  placePane({38, 600, 1000, 280});
  runTo(start, 0.6);
  ASSERT_EQ(display->redrawn().size(), 1u) << "a new size is a new view";
  EXPECT_EQ(display->redrawn().back().ringRect, paneRingRect({38, 600, 1000, 280}));
  EXPECT_EQ(display->redrawn().back().look, ringLook(settings, SessionStatus::needs));
  EXPECT_EQ(display->moves().size(), 1u);
  EXPECT_TRUE(ring->isShown());
}

// The shell's exit is noticed by polling, so the ring outlives it until the next tick at 0.2 s.
TEST_F(RingFollowTest, APaneRingGoesWithItsShellAWindowRingDoesNot) {
  const double start = showPane(paneRing(100));
  processes.remove(100);
  runTo(start, 0.19);
  EXPECT_TRUE(ring->isShown());
  runTo(start, 0.2);
  EXPECT_FALSE(ring->isShown()) << "dismissed at the next tick";
  EXPECT_EQ(sched.pendingQueueTasks(), 0u) << "and the follow loop stops";

  loadScene("window-apps.json");
  // With the process table empty, any check of a process would end the window ring within the
  // second that follows, which spans several ticks.
  processes.clear();
  ring->highlightWindow({.appPid = 610, .desktopId = "b", .status = SessionStatus::needs, .windowId = 40u});
  sched.runUntilIdle();
  ASSERT_TRUE(ring->isShown());
  sched.advance(1);
  EXPECT_TRUE(ring->isShown()) << "a window ring has no shell to lose";
}

// Without a caption the style decides and the duration is ignored: the first two cases are set to
// forever and still end. With a caption the duration decides, whatever the style.
TEST_F(RingFollowTest, TheTimeoutIsTheStylesRunOrTheCaptionsDuration) {
  struct Case {
    const char* what;
    bool caption;
    CaptionDuration duration;
    RingStyle style;
    // Empty means that no timeout is armed at all.
    std::optional<double> seconds;
  };
  const Case cases[] = {
      {"a ripple alone", false, CaptionDuration::forever, RingStyle::ripple, 3.6},
      {"a breath alone", false, CaptionDuration::forever, RingStyle::breath, 3.85},
      {"a caption for 5 s", true, CaptionDuration::s5, RingStyle::ripple, 5},
      {"a caption for 30 s", true, CaptionDuration::s30, RingStyle::ants, 30},
      {"a caption for ever", true, CaptionDuration::forever, RingStyle::neon, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    settings.setCaptionDuration(c.duration);
    settings.setRingStyle(c.style, SessionStatus::needs);
    const double start = showPane(c.caption ? captioned(100) : paneRing(100));
    EXPECT_EQ(ring->timeoutArmed(), c.seconds.has_value());
    if (c.seconds) {
      runTo(start, *c.seconds - 0.05);
      EXPECT_TRUE(ring->isShown());
      runTo(start, *c.seconds + 0.05);
      EXPECT_FALSE(ring->isShown());
    } else {
      // Four times the longest finite duration in the table.
      sched.advance(120);
      EXPECT_TRUE(ring->isShown());
      // Nothing else ends this ring, so the test has to.
      ring->dismiss();
    }
    EXPECT_FALSE(ring->timeoutArmed());
  }
}

// Ticks fall every 0.2 s, and the checks are read against them. Two causes park the caption, with
// different patience: another application in front, and another pane in the same editor.
TEST_F(RingFollowTest, ACaptionForEverParksWhileItsPaneIsNotFocused) {
  settings.setCaptionDuration(CaptionDuration::forever);
  const double start = showPane(captioned(100));
  EXPECT_TRUE(display->visible()) << "faded in on the turn after it showed";

  // Another application in front: not within the first second, then at once.
  ASSERT_TRUE(desktop->setFrontmost(std::nullopt).ok());
  // Four ticks have already seen the editor out of front, yet the caption stays because the first
  // second is not over.
  runTo(start, 0.8);
  EXPECT_TRUE(display->visible());
  runTo(start, 1.2);
  EXPECT_FALSE(display->visible());
  EXPECT_TRUE(ring->shown().captionParked);
  ASSERT_TRUE(desktop->setFrontmost(kEditor).ok());
  runTo(start, 1.4);
  EXPECT_TRUE(display->visible()) << "back in its pane: shown again";

  // Another pane of the same editor: at the second unfocused tick.
  report("200:1");
  // The tick at 1.6 is the first to see pane 200 focused and changes nothing; the one at 1.8 is
  // the second and hides the caption.
  runTo(start, 1.6);
  EXPECT_TRUE(display->visible());
  runTo(start, 1.8);
  EXPECT_FALSE(display->visible());
  report("100:1");
  runTo(start, 2.0);
  EXPECT_TRUE(display->visible());
  EXPECT_TRUE(ring->isShown()) << "parking only hides it";

  // A caption with a duration never parks.
  settings.setCaptionDuration(CaptionDuration::s30);
  const double again = showPane(captioned(100));
  ASSERT_TRUE(desktop->setFrontmost(std::nullopt).ok());
  // Well past the first second, after which a caption set to stay for ever would have parked.
  runTo(again, 3);
  EXPECT_TRUE(display->visible());
}

TEST_F(RingFollowTest, TheCloseButtonComesWithTheTitlebarAndDismisses) {
  for (CaptionStyle style : {CaptionStyle::outlineDot, CaptionStyle::titlebar}) {
    SCOPED_TRACE(static_cast<int>(style));
    settings.setCaptionStyle(style);
    showPane(captioned(100));
    EXPECT_EQ(display->current()->closeButton, style == CaptionStyle::titlebar);
    // The click is sent for both styles: without a button it must leave the ring up, so the
    // expectation below is true for the dot and false for the title bar.
    display->clickClose();
    EXPECT_EQ(ring->isShown(), style != CaptionStyle::titlebar);
    ring->dismiss();
  }
  // The caption style is still titlebar from the loop's last pass, so the missing button comes
  // from the missing caption and not from the style.
  showPane(paneRing(100));
  EXPECT_FALSE(display->current()->closeButton) << "no caption, no button";
}

}  // namespace
}  // namespace gp
