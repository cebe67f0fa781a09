// Out of view the pane does nothing: the permission probe runs every 1.5 s
// only while the tab shows (one timer however often it is shown, marking
// nothing while the answer stays), the
// cards hear the settings only then, and leaving stops it all. Also the
// permission box, the card slots and the hot-key rows.
#include "tests/settingswindow/CountingCard.h"
#include "tests/settingswindow/SettingsFixture.h"

namespace gp::test {
namespace {

class PaneLifecycle : public SettingsFixture {
 protected:
  PaneLifecycle() { desktop->setTrusted(false); }
  SquareToggle& box() { return row("accessibility").control<SquareToggle>(); }
};

TEST_F(PaneLifecycle, ThePermissionProbeRunsOnlyWhileTheTabShowsOnOneTimer) {
  // No ring style for the status the ring preview starts on: its replay
  // timer stays out of the count.
  settings.setRingStyle(AppSettings::RingStyle::off, SessionStatus::working);
  open({560, 700}, false);
  const auto idle = loop.activeTimers();
  pane->paneDidAppear();
  EXPECT_EQ(loop.activeTimers(), idle + 1);
  pane->paneDidAppear();  // selected again while shown: the timer is replaced
  EXPECT_EQ(loop.activeTimers(), idle + 1);
  EXPECT_FALSE(box().isGranted());

  desktop->setTrusted(true);
  advance(1.4);
  EXPECT_FALSE(box().isGranted());
  advance(0.2);
  EXPECT_TRUE(box().isGranted());
  EXPECT_FALSE(layerNamed(box(), "check")->hidden);
  // Probes that find what the box shows mark nothing: the window draws no frame.
  settle();
  ASSERT_TRUE(window->isUpToDate());
  advance(3 * SettingsPane::kPermissionRefreshSeconds);
  EXPECT_TRUE(window->isUpToDate());

  pane->paneDidDisappear();
  EXPECT_EQ(loop.activeTimers(), idle);
  desktop->setTrusted(false);
  advance(10);
  EXPECT_TRUE(box().isGranted());  // nobody looked
  pane->paneDidAppear();
  EXPECT_FALSE(box().isGranted());  // shown again: at once
  EXPECT_TRUE(layerNamed(box(), "check")->hidden);

  // A pane that goes away while shown leaves no timer behind.
  window->close();
  window.reset();
  pane.reset();
  EXPECT_EQ(loop.activeTimers(), idle);
}

TEST_F(PaneLifecycle, AClickOnThePermissionBoxAsksForAccessibilityButPaintsNothing) {
  open();
  click(box());
  EXPECT_EQ(desktop->trustPrompts(), 1u);
  EXPECT_TRUE(desktop->openRequests().empty()) << "no other desktop's settings address is opened";
  desktop->setTrusted(true);
  settle();
  EXPECT_FALSE(box().isGranted());
  advance(SettingsPane::kPermissionRefreshSeconds);
  EXPECT_TRUE(box().isGranted());
}

TEST_F(PaneLifecycle, CardsHearTheTabAndTheSettingsOnlyWhileItShows) {
  open({560, 700}, false);
  auto card = std::make_shared<CountingCard>();
  pane->fillSlot(SettingsSlot::livePreview, card);
  settings.setRingAlwaysOn(true);
  EXPECT_EQ(card->changes, 0);

  pane->paneDidAppear();
  pane->paneDidAppear();
  EXPECT_EQ(card->appeared, 2);
  settings.setRingAlwaysOn(false);
  EXPECT_EQ(card->changes, 1);  // one observer, however often shown

  pane->paneDidDisappear();
  pane->paneDidDisappear();
  EXPECT_EQ(card->disappeared, 2);
  settings.setRingAlwaysOn(true);
  EXPECT_EQ(card->changes, 1);
}

TEST_F(PaneLifecycle, AnEmptySlotTakesNoRoomAndAFilledOneFollowsItsCardsHeight) {
  open({560, 700});
  pane->fillSlot(SettingsSlot::livePreview, nullptr);  // emptied
  settle();
  const double before = pane->page().frame().size.height;
  const double hintToJump = row("showStatusLabels").frame().minY();
  EXPECT_EQ(pane->slot(SettingsSlot::livePreview).frame().size.height, 0);

  auto card = std::make_shared<CountingCard>(100);
  pane->fillSlot(SettingsSlot::livePreview, card);
  settle();
  EXPECT_EQ(pane->slot(SettingsSlot::livePreview).frame().size.height, 100);
  EXPECT_EQ(card->frame().size, (Size{560 - 2 * 18, 100}));
  EXPECT_EQ(pane->page().frame().size.height, before + 100 + 7);  // the card and the gap above it
  EXPECT_EQ(row("showStatusLabels").frame().minY(), hintToJump + 107);

  card->setHeight(40);
  settle();
  EXPECT_EQ(pane->page().frame().size.height, before + 40 + 7);

  // The hidden-sessions area keeps its place, and its gaps, when empty.
  const CardSlot& hidden = pane->slot(SettingsSlot::hiddenSessions);
  EXPECT_EQ(hidden.frame().minY(), 6);
  EXPECT_EQ(pane->viewWithIdentifier("section.0")->frame().minY(), 12);
}

TEST_F(PaneLifecycle, ARecordedHotKeyGoesToOnRebindAndSetComboShowsOne) {
  open();
  std::vector<std::pair<HotKeyAction, std::optional<HotKeyCombo>>> rebound;
  pane->onRebind = [&](HotKeyAction a, const std::optional<HotKeyCombo>& c) { rebound.emplace_back(a, c); };
  pane->setCombo(HotKeyAction::open, defaultCombo(HotKeyAction::open));
  EXPECT_EQ(pane->recorder(HotKeyAction::open)->combo(), defaultCombo(HotKeyAction::open));

  HotKeyRecorderView& recorder = *pane->recorder(HotKeyAction::nextAttention);
  click(recorder);
  ASSERT_TRUE(recorder.isRecording());
  presenter.pressKey(0x2D, "n", modifier::kCommand | modifier::kShift);  // ⇧⌘N
  settle();
  ASSERT_EQ(rebound.size(), 1u);
  EXPECT_EQ(rebound[0].first, HotKeyAction::nextAttention);
  ASSERT_TRUE(rebound[0].second);
  EXPECT_EQ(rebound[0].second->keyCode, 0x2Du);

  click(recorder);
  presenter.pressKey(0x33, "");  // Delete clears
  settle();
  ASSERT_EQ(rebound.size(), 2u);
  EXPECT_FALSE(rebound[1].second);
}

}  // namespace
}  // namespace gp::test
