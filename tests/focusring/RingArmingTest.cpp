// Arming the one-shot ring: what each entry point decides, what it records,
// and every way the ring goes away.
#include <gtest/gtest.h>

#include "FocusRingFixture.h"
#include "app/focusring/ShowDecision.h"
#include "platform/ui/Event.h"

namespace gp {
namespace {

using test::FocusRingFixture;
using RingStyle = AppSettings::RingStyle;
using CaptionStyle = AppSettings::CaptionStyle;

// Covers the ring from decision to dismissal. decideShow() weighs settings, status, eligibility
// and texts without needing a scene, while the later tests go through the ring's entry points over
// one editor pane. Arming takes effect at once and moves the generation on, but the pane is looked
// for on the ring queue, so nothing is displayed until the scheduler runs. Keys, clicks and
// application switches then arrive through the event monitors and the simulated desktop.
class ShowDecisionTest : public FocusRingFixture {};

TEST_F(ShowDecisionTest, RingAndCaptionWeighStyleCaptionsAndEligibility) {
  struct Case {
    const char* what;
    SessionStatus status;
    bool ringEligible, captionEligible;
    const char* project;
    const char* task;
    bool captionsOn;
    // Ring first, then caption. The two are decided apart: idle with a project gives {false,
    // true}, because the idle style is off but the caption still has a text.
    RingWants wants;
  };
  const Case cases[] = {
      {"ring and caption", SessionStatus::needs, true, true, "app", "", true, {true, true}},
      {"a task alone is a caption", SessionStatus::needs, true, true, "", "fix", true, {true, true}},
      {"no texts, no caption", SessionStatus::needs, true, true, "", "", true, {true, false}},
      {"captions off", SessionStatus::needs, true, true, "app", "fix", false, {true, false}},
      {"the caption not eligible", SessionStatus::needs, true, false, "app", "", true, {true, false}},
      {"the ring not eligible", SessionStatus::needs, false, true, "app", "", true, {false, true}},
      {"a status whose style is off", SessionStatus::idle, true, true, "app", "", true, {false, true}},
      {"nothing at all", SessionStatus::idle, true, true, "", "", true, {false, false}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Set in both directions on each pass, since the rows share one settings object and the row
    // with captions off would otherwise affect those after it.
    settings.setCaptionStyle(c.captionsOn ? CaptionStyle::outlineDot : CaptionStyle::hidden);
    EXPECT_EQ(decideShow(settings, c.status, c.ringEligible, c.captionEligible, RingCaption{c.project, c.task}),
              c.wants);
  }
}

class RingArmingTest : public FocusRingFixture {
 protected:
  void SetUp() override {
    loadScene("one-pane.json");
    manifest(R"([{"pid": 100, "name": "zsh"}])");
    report("100:1");
  }
  // Arms a ring around the one pane, for shell 100 just reported focused, and
  // lets the wait find it.
  void showPaneRing(TerminalFocusRing::PaneRing r) {
    // Written anew for each ring because callers move virtual time on, and a focus report goes
    // stale after about three seconds where freshness is required.
    report("100:1");
    ring->highlight(r);
    sched.runUntilIdle();
    ASSERT_TRUE(ring->isShown());
  }
  static Event key() { return Event::key(EventType::KeyDown, 0, "a"); }
  static Event click() { return Event::mouse(EventType::LeftMouseDown, {}); }
  // The pane's ring spans y 5 to 295 in screen coordinates: 605 to 895 from the top.
  void pointerOnRing(bool on) { desktop->movePointer(on ? ScreenPoint{720, 750} : ScreenPoint{720, 300}); }
};

TEST_F(RingArmingTest, ArmingRecordsTheArmingAndRingsThePane) {
  auto r = captioned(100);
  r.caption.icon = BadgeMode::of(BadgeMode::Kind::cursor);
  r.editorDesktopId = "cursor";
  // Compared as a difference, so the test depends on how far one arming moves the counter and not
  // on where it starts.
  const std::int64_t before = ring->generation();
  ring->highlight(r, true, true);
  EXPECT_EQ(ring->generation(), before + 2) << "one for the dismissal, one for the arming";
  const auto& armed = ring->armed();
  EXPECT_EQ(armed.target, 100);
  EXPECT_DOUBLE_EQ(armed.at, sched.wallNow());
  EXPECT_TRUE(armed.byJump);
  EXPECT_EQ(armed.caption.project, "app");
  EXPECT_EQ(armed.caption.icon, r.caption.icon);
  EXPECT_EQ(armed.appDesktopId, "cursor");
  EXPECT_TRUE(armed.drawsRing);
  EXPECT_TRUE(armed.drawsCaption);
  EXPECT_FALSE(ring->isShown()) << "the wait runs on the ring queue";

  sched.runUntilIdle();
  // The lookup has run by now. Fatal if nothing was displayed, because the next line dereferences
  // the presentation.
  ASSERT_TRUE(display->current());
  const RingPresentation& shown = *display->current();
  // Accessibility coordinates count down from the top and screen coordinates up from the bottom.
  // The pane ends at 610 + 280 = 890, so its ring starts at 900 - 890 = 10 and the expected
  // rectangle is {8, 10, 1424, 280}.
  EXPECT_EQ(shown.ringRect, paneRingRect({8, 610, 1424, 280}));
  EXPECT_EQ(shown.look, ringLook(settings, SessionStatus::needs));
  EXPECT_EQ(shown.caption.project, "app");
  EXPECT_EQ(shown.caption.task, "fix the build");
  EXPECT_EQ(shown.caption.icon, r.caption.icon);
  EXPECT_EQ(shown.status, SessionStatus::needs);
  EXPECT_EQ(shown.anchorWindowNumber, 31u);
  EXPECT_EQ(ring->shown().ringRect, shown.ringRect);
  EXPECT_EQ(ring->shown().anchorWindowNumber, 31u);
}

TEST_F(RingArmingTest, AnArmingThatWantsNothingLeavesTheShownRing) {
  // A caption that stays up: no timeout takes it away meanwhile.
  settings.setCaptionDuration(AppSettings::CaptionDuration::forever);
  showPaneRing(captioned(100));
  const std::int64_t generation = ring->generation();
  struct Case {
    const char* what;
    std::function<void()> arm;
  };
  auto idle = paneRing(100, SessionStatus::idle);  // the idle style is off; no caption texts
  // Has caption texts and a status that would ring, so the two flags set below are the only reason
  // to refuse it.
  auto ineligible = captioned(100);
  ineligible.ringEligible = false;
  ineligible.captionEligible = false;
  const Case cases[] = {
      {"an idle session without texts", [&] { ring->highlight(idle); }},
      {"neither eligible", [&] { ring->flashFocused(ineligible); }},
      {"a window ring for an idle status",
       [&] { ring->highlightWindow({.appPid = kEditor, .desktopId = "x", .status = SessionStatus::idle}); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.arm();
    // Leaves time for a wait that was started by mistake to run and disturb the shown ring. The
    // generation would already have moved when it was armed.
    sched.advance(10);
    EXPECT_EQ(ring->generation(), generation);
    EXPECT_TRUE(ring->isShown());
  }

  settings.setHighlightsEnabled(false);
  ring->highlight(captioned(100));
  ring->highlightWindow({.appPid = kEditor, .desktopId = "x", .status = SessionStatus::needs});
  // Shells other than the shown ring's 100, so the quiet time after a flash of the same target
  // cannot be what holds these calls back.
  ring->flashFocused(paneRing(200));
  ring->flashInterrupted(paneRing(300));
  sched.advance(10);
  EXPECT_EQ(ring->generation(), generation) << "highlights off: nothing is armed";
  EXPECT_TRUE(ring->isShown()) << "and the shown ring stays";
}

TEST_F(RingArmingTest, AlwaysOnRingsArePulsedInsteadOfAOneShotRing) {
  // A caption that stays up, so the one-shot ring outlives the quiet times.
  settings.setCaptionDuration(AppSettings::CaptionDuration::forever);
  showPaneRing(captioned(100));
  const std::int64_t generation = ring->generation();
  // Switched on only after the one-shot ring is up, which shows that the setting itself does not
  // take that ring down.
  settings.setRingAlwaysOn(true);

  sched.advance(20);
  // Without caption texts the pulse is all that is left to do, so no new arming replaces the shown
  // ring. The arming time moves on although the generation does not.
  ring->highlight(paneRing(100));
  EXPECT_EQ(ring->pendingEmphasis(), 100) << "the pulse waits for its always-on ring";
  EXPECT_EQ(ring->generation(), generation) << "the one-shot ring is left alone";
  EXPECT_TRUE(ring->isShown());
  EXPECT_DOUBLE_EQ(ring->armed().at, sched.wallNow()) << "a pulse counts as an arming";

  sched.advance(20);
  report("100:1");
  // With a caption there is something to show besides the pulse, so this call does arm: the
  // caption is presented and the ring part is left to the always-on ring.
  ring->highlight(captioned(100));
  EXPECT_EQ(ring->pendingEmphasis(), 100);
  EXPECT_TRUE(display->overlays().empty());
  sched.runUntilIdle();
  ASSERT_TRUE(display->current());
  EXPECT_FALSE(display->current()->drawsRing) << "the caption shows alone";
  EXPECT_TRUE(display->current()->drawsCaption);

  // An unknown shell and a window get one-shot rings drawn.
  ASSERT_TRUE(files::remove(data->file("active-terminal")).ok());
  // Shell 0 names no session whose always-on ring could be pulsed, so the one-shot ring is drawn
  // in spite of the setting. The pending pulse keeps its earlier target, 100.
  ring->highlight(paneRing(0));
  sched.advance(1);
  ASSERT_TRUE(display->current());
  EXPECT_TRUE(display->current()->drawsRing);
  ring->highlightWindow({.appPid = kEditor, .desktopId = "x", .status = SessionStatus::needs});
  sched.runUntilIdle();
  ASSERT_TRUE(display->current());
  EXPECT_TRUE(display->current()->drawsRing);
  EXPECT_EQ(ring->pendingEmphasis(), 100) << "no pulse for a shell of 0 or a window";
}

TEST_F(RingArmingTest, FlashesKeepQuietAfterTheSameTargetAndAfterAJump) {
  struct Case {
    const char* what;
    std::function<void()> first;
    double wait;
    std::int32_t flashed;
    bool rings;
  };
  // Two quiet times are at work. The same shell stays quiet for less than 8 seconds, so 7.9 is
  // silent and 8.0 rings. After a jump other shells are quiet for less than 1.5 seconds. The last
  // row shows that a jump also starts the longer time for its own shell: at 7.9 seconds the short
  // one is long over, yet 200 stays silent.
  const Case cases[] = {
      {"the same shell 7.9 s later", [&] { ring->flashFocused(paneRing(100)); }, 7.9, 100, false},
      {"the same shell 8 s later", [&] { ring->flashFocused(paneRing(100)); }, 8.0, 100, true},
      {"another shell at once", [&] { ring->flashFocused(paneRing(100)); }, 0, 200, true},
      {"any shell 1.4 s after a jump", [&] { ring->armJump(300); }, 1.4, 200, false},
      {"any shell 1.5 s after a jump", [&] { ring->armJump(300); }, 1.5, 200, true},
      {"the jump's shell 7.9 s after it", [&] { ring->armJump(200); }, 7.9, 200, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ring->dismiss();
    // Longer than both quiet times, so the previous row's armings cannot silence this one.
    sched.advance(30);
    c.first();
    sched.advance(c.wait);
    // Read after the first call and the wait, so that only the second flash can change it.
    const std::int64_t generation = ring->generation();
    ring->flashFocused(paneRing(c.flashed));
    EXPECT_EQ(ring->generation() != generation, c.rings);
  }

  // armJump draws and dismisses nothing.
  showPaneRing(paneRing(100));
  const std::int64_t generation = ring->generation();
  // Records the target and the time for the quiet times, nothing more. From here the armed target
  // is 400 while the ring on display is still the one for shell 100, so the two must not be taken
  // for the same.
  ring->armJump(400);
  EXPECT_EQ(ring->generation(), generation);
  EXPECT_TRUE(ring->isShown());
  EXPECT_EQ(ring->armed().target, 400);
  EXPECT_TRUE(ring->armed().byJump);
}

TEST_F(RingArmingTest, AnInterruptionLogsEveryCallAndRingsPaused) {
  ring->flashInterrupted(paneRing(100, SessionStatus::working));
  ring->flashInterrupted(paneRing(100));
  const auto lines = log.linesIn("GP-DBG flashInterrupted called");
  ASSERT_EQ(lines.size(), 2u) << "skipped or not, each call is logged";
  // The line describes the state before the call's own arming: no target and an infinite time on
  // the first call, then target 100 armed 0.0 seconds ago on the second.
  EXPECT_EQ(lines[0], "GP-DBG flashInterrupted called shellPid=100 currentTarget=0 sinceArm=inf");
  EXPECT_EQ(lines[1], "GP-DBG flashInterrupted called shellPid=100 currentTarget=100 sinceArm=0.0");
  // The calls passed working and needs, so the status comes from the entry point and not from the
  // caller.
  EXPECT_EQ(ring->armed().status, SessionStatus::paused);
  sched.runUntilIdle();
  EXPECT_EQ(display->current()->look, ringLook(settings, SessionStatus::paused));
  EXPECT_EQ(log.linesIn("GP-DBG flashInterrupt poll").front(),
            "GP-DBG flashInterrupt poll target=100 report=100 pane=yes title=zsh owner=100");
}

TEST_F(RingArmingTest, ARingWithoutCaptionGoesOnAKeyAClickOnItOrAnotherApplication) {
  // The two applications differ in desktop id: the second carries the id the ring was given as its
  // own. Coming to the front, the first takes the ring away and the second does not.
  sim::Application other{.pid = 900, .desktopId = "com.example.other"};
  sim::Application own{.pid = 901, .desktopId = kOwnDesktopId};
  ASSERT_TRUE(desktop->addApplication(other).ok());
  ASSERT_TRUE(desktop->addApplication(own).ok());
  struct Case {
    const char* what;
    std::function<void()> act;
    bool dismisses;
  };
  // The pane covers x 8 to 1432 and y 610 to 890 from the top, so the pointer at (720, 750) is at
  // its centre and a click anywhere inside counts as on the ring, not just one on the outline. At
  // (720, 300) it is well above the pane.
  const Case cases[] = {
      {"a key in this application", [&] { monitors.runLocal(key()); }, true},
      {"a key in another application", [&] { monitors.runGlobal(key()); }, true},
      {"a click on the ring", [&] { pointerOnRing(true); monitors.runGlobal(click()); }, true},
      {"a click beside the ring", [&] { pointerOnRing(false); monitors.runGlobal(click()); }, false},
      {"a right click on the ring",
       [&] { pointerOnRing(true); monitors.runLocal(Event::mouse(EventType::RightMouseDown, {})); },
       false},
      {"another application comes to the front", [&] { ASSERT_TRUE(desktop->activate(900, 0).ok()); }, true},
      {"the editor comes to the front", [&] { ASSERT_TRUE(desktop->activate(kEditor, 0).ok()); }, false},
      {"this application comes to the front", [&] { ASSERT_TRUE(desktop->activate(901, 0).ok()); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    showPaneRing(paneRing(100));
    c.act();
    sched.runUntilIdle();
    EXPECT_EQ(!ring->isShown(), c.dismisses);
    // Rows that keep the ring leave it up, so it is taken down here before the next row shows its
    // own.
    ring->dismiss();
    sched.advance(10);  // out of the quiet time of the same target
  }

  // During the wait already: a key cancels the ring that was coming.
  report("100:1");
  ring->highlight(paneRing(100));
  // Listening starts with the arming, before any ring is visible. Otherwise a key pressed during
  // the wait would go unnoticed and the ring would still appear.
  EXPECT_TRUE(ring->listening());
  monitors.runGlobal(key());
  sched.runUntilIdle();
  EXPECT_FALSE(ring->isShown());
  EXPECT_FALSE(ring->listening()) << "the dismissal removed the listeners";
}

TEST_F(RingArmingTest, ARingWithACaptionStaysThroughKeysClicksAndSwitches) {
  sim::Application other{.pid = 900, .desktopId = "com.example.other"};
  ASSERT_TRUE(desktop->addApplication(other).ok());
  showPaneRing(captioned(100));
  // A captioned ring has no listeners at all, which is why the key and the click below have no
  // effect.
  EXPECT_FALSE(ring->listening());
  monitors.runGlobal(key());
  pointerOnRing(true);
  monitors.runGlobal(click());
  ASSERT_TRUE(desktop->activate(900, 0).ok());
  // Even the matching shell does not take a captioned ring away through this call; the plain
  // dismiss() below does.
  ring->dismissIfTarget(100);
  sched.runUntilIdle();
  EXPECT_TRUE(ring->isShown());
  ring->dismiss();
  EXPECT_FALSE(ring->isShown());
  // Exactly one hide, from the explicit dismissal, proves that none of the earlier steps hid the
  // ring even briefly.
  EXPECT_EQ(display->hides(), 1u);
}

TEST_F(RingArmingTest, DismissIfTargetTakesOnlyTheShownRingOfThatShell) {
  showPaneRing(paneRing(100));
  ring->dismissIfTarget(200);
  // Zero is not a wildcard: it matches no shown ring.
  ring->dismissIfTarget(0);
  EXPECT_TRUE(ring->isShown());
  ring->dismissIfTarget(100);
  EXPECT_FALSE(ring->isShown());
  EXPECT_FALSE(ring->shown().ringRect) << "nothing shown is remembered";
  EXPECT_EQ(ring->armed().target, 100) << "what was armed is";

  // Not yet shown: nothing to dismiss, the wait goes on.
  sched.advance(10);
  report("100:1");
  ring->highlight(paneRing(100));
  // Taken while the ring is armed but not yet displayed. Unlike a key press, which cancels a ring
  // still being waited for, dismissIfTarget() leaves the generation alone, and the ring appears
  // once the scheduler runs.
  const std::int64_t generation = ring->generation();
  ring->dismissIfTarget(100);
  EXPECT_EQ(ring->generation(), generation);
  sched.runUntilIdle();
  EXPECT_TRUE(ring->isShown());
}

}  // namespace
}  // namespace gp
