// Keeping a shown ring truthful: the system watch hiding it while another
// window shown full screen is in front or while its window is off screen, and the live caption
// following its session's row and going with it.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>

#include "FocusRingFixture.h"
#include "app/core/model/SessionRow.h"
#include "app/focusring/FocusRingLink.h"
#include "app/focusring/SystemScan.h"

namespace gp {
namespace {

using test::FocusRingFixture;
using CaptionDuration = AppSettings::CaptionDuration;

// Screen frames have their origin at the bottom left with y going up, whereas window bounds count
// y downwards from the top of the primary screen. The cases below mix the two on purpose.
ScreenInfo screen(double x, double y, double w, double h) { return ScreenInfo{.frame = {x, y, w, h}}; }

// The defaults describe an ordinary window: normal layer, opaque, not full screen. A case spells
// out only what makes its window special.
WindowInfo window(std::uint32_t number, pid_t owner, ScreenRect bounds, int layer = 0, double alpha = 1,
                  bool fullScreen = false) {
  return WindowInfo{.number = number, .ownerPid = owner, .layer = layer, .bounds = bounds, .alpha = alpha,
                    .fullScreen = fullScreen};
}
// Owned by process 90, a different one from the terminal's 501, and as large as the primary
// screen.
WindowInfo fullScreen(std::uint32_t number, int layer = 0) {
  return window(number, 90, {0, 0, 1440, 900}, layer, 1, true);
}

// Feeds hand-made lists to the scan, without a desktop or a ring. The order of a list matters: its
// first window is the frontmost, and the same two windows give opposite answers when swapped.
TEST(SystemScanTest, FullScreenWindowsAndOffScreenAnchorsAreReadFromTheWindowList) {
  const std::vector<ScreenInfo> oneScreen{screen(0, 0, 1440, 900)};
  // A second screen above the primary one (screen coordinates, y up).
  const std::vector<ScreenInfo> twoScreens{screen(0, 0, 1440, 900), screen(200, 900, 1000, 600)};
  // Begins 25 below the top of the screen, so it is ordinary both by its flag and by its size.
  const WindowInfo terminal = window(31, 501, {0, 25, 1440, 875});
  // Lies in front of the others but on layer 20. Such a window does not count as the one in front,
  // so a full-screen window right behind it is still found.
  const WindowInfo panel = window(7, 80, {0, 0, 1440, 25}, 20);
  struct Case {
    const char* what;
    std::vector<WindowInfo> windows;
    std::vector<ScreenInfo> screens;
    // Zero stands for no anchor, and then nothing can be off screen.
    std::uint32_t anchor;
    // The first value says that a full-screen window is in front, the second that the anchor is
    // off screen.
    SystemScan scan;
  };
  // Size alone never makes a window full screen; the flag decides. An anchor counts as gone at
  // alpha 0.01 but not at 0.02, and an unknown alpha counts as visible. On the upper screen, y
  // from −500 to −200 downwards is 1100 to 1400 upwards, which lies within that screen's 900 to
  // 1500.
  const Case cases[] = {
      {"a full-screen window in front", {fullScreen(1), terminal}, oneScreen, 0, {true, false}},
      {"above the normal layer", {fullScreen(1, 20), terminal}, oneScreen, 0, {true, false}},
      {"behind a panel", {panel, fullScreen(1), terminal}, oneScreen, 31, {true, false}},
      {"behind an ordinary window", {terminal, fullScreen(1)}, oneScreen, 31, {false, false}},
      {"the anchor itself full screen", {window(31, 501, {0, 0, 1440, 900}, 0, 1, true)}, oneScreen, 31,
       {false, false}},
      {"a large window that is not full screen", {window(1, 90, {0, 0, 1440, 900}, 20)}, oneScreen, 0,
       {false, false}},
      {"the anchor on screen", {terminal}, oneScreen, 31, {false, false}},
      {"the anchor absent", {window(32, 501, {0, 25, 1440, 875})}, oneScreen, 31, {false, true}},
      {"the anchor at alpha 0.01", {window(31, 501, {0, 25, 1440, 875}, 0, 0.01)}, oneScreen, 31, {false, true}},
      {"the anchor at alpha 0.02", {window(31, 501, {0, 25, 1440, 875}, 0, 0.02)}, oneScreen, 31, {false, false}},
      {"the anchor's alpha unknown", {window(31, 501, {0, 25, 1440, 875}, 0, std::nan(""))}, oneScreen, 31,
       {false, false}},
      {"the anchor beside every screen", {window(31, 501, {1500, 25, 400, 300})}, oneScreen, 31, {false, true}},
      {"the anchor on the upper screen", {window(31, 501, {300, -500, 400, 300})}, twoScreens, 31, {false, false}},
      {"no anchor is never off screen", {}, oneScreen, 0, {false, false}},
      {"an empty list loses the anchor", {}, oneScreen, 31, {false, true}},
      {"without screens nothing is known", {fullScreen(1)}, {}, 31, {false, false}},
      {"a window without bounds is skipped",
       {window(1, 90, {std::nan(""), 0, 1440, 900}, 0, 1, true), terminal}, oneScreen, 31, {false, false}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(scanSystem(c.windows, c.screens, c.anchor), c.scan);
  }
  // The always-on rings' editor window shown full screen parks none of
  // them; another window full screen in front of it, or of the one-shot
  // ring's, does.
  const WindowInfo editor = window(32, 501, {0, 0, 1440, 900}, 0, 1, true);
  struct RingedCase {
    const char* what;
    std::vector<WindowInfo> windows;
    std::uint32_t anchor;
    // Windows that carry always-on rings. Being full screen themselves, they hide nothing, just
    // like the anchor.
    std::vector<std::uint32_t> ringed;
    SystemScan scan;
  };
  // The first two cases use the same windows and differ only in this list, so the change from
  // false to true is due to it alone.
  const RingedCase ringedCases[] = {
      {"the ringed editor full screen", {editor, terminal}, 0, {32}, {false, false}},
      {"without the rings' windows it counts", {editor, terminal}, 0, {}, {true, false}},
      {"another window full screen in front of it", {fullScreen(1), editor}, 0, {32}, {true, false}},
      {"a full-screen window behind it", {editor, fullScreen(1)}, 0, {32}, {false, false}},
      {"beside a one-shot ring's anchor", {editor, terminal}, 31, {32}, {false, false}},
      {"another full-screen window beside both", {fullScreen(1), editor, terminal}, 31, {32}, {true, false}},
  };
  for (const auto& c : ringedCases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(scanSystem(c.windows, oneScreen, c.anchor, c.ringed), c.scan);
  }
  // The primary screen is the one at the origin, wherever it is listed.
  const std::vector<ScreenInfo> primaryLast{screen(-1000, 100, 1000, 700), screen(0, 0, 1440, 900)};
  // Window positions are turned over using the primary screen's height of 900. Here y from 300 to
  // 600 stays 300 to 600, within the side screen's 100 to 800. In the next line −300 to −100
  // becomes 1000 to 1200, above that screen, and the anchor is lost.
  EXPECT_EQ(scanSystem({window(31, 501, {-900, 300, 400, 300})}, primaryLast, 31), (SystemScan{false, false}));
  EXPECT_EQ(scanSystem({window(31, 501, {-900, -300, 400, 200})}, primaryLast, 31), (SystemScan{false, true}));
}

// The desktop's window list, counting the reads of its on-screen windows
// (the system watch's); `tellsChanges` false: a desktop that tells none.
class CountedWindowList final : public WindowList {
 public:
  CountedWindowList(std::shared_ptr<WindowList> list, bool tellsChanges)
      : list_(std::move(list)), tellsChanges_(tellsChanges) {}
  std::vector<WindowInfo> windows(Option option) const override {
    // Only reads of the on-screen windows are counted. Reads with another option pass through
    // uncounted, so they cannot disturb the exact numbers the tests expect.
    if (option == Option::OnScreenOnly) ++onScreenReads;
    return list_->windows(option);
  }
  Subscription watchChanges(std::function<void()> fn) const override {
    // An empty subscription is how a window list says that it reports no changes. The watch then
    // has to poll.
    return tellsChanges_ ? list_->watchChanges(std::move(fn)) : Subscription();
  }
  // Mutable because reading the list is a const operation, and atomic because the scan runs on the
  // ring queue while the test looks at the count.
  mutable std::atomic<int> onScreenReads{0};

 private:
  std::shared_ptr<WindowList> list_;
  bool tellsChanges_;
};

class RingWatchTest : public FocusRingFixture {
 protected:
  void SetUp() override {
    loadScene("one-pane.json");
    manifest(R"([{"pid": 100, "name": "zsh"}])");
    ASSERT_TRUE(desktop->setFrontmost(kEditor).ok());
    // A caption that stays keeps the ring up for the length of a test, so a ring that disappears
    // was hidden or dismissed and did not simply run out.
    settings.setCaptionDuration(CaptionDuration::forever);
  }
  // Long enough for a watch tick, its scan on the ring queue and the answer.
  void tick() { sched.advance(TerminalFocusRing::kWatchPeriod); }
  // A new ring over the desktop's window list, its reads counted.
  CountedWindowList& countReads(bool tellsChanges) {
    // Wraps the list in use before taking its place. The ring is made afterwards so that it picks
    // up the counting list, and the services keep that list alive behind the returned reference.
    auto counted = std::make_shared<CountedWindowList>(services.windowList, tellsChanges);
    services.windowList = counted;
    makeRing();
    return *counted;
  }
  void addFullScreenPlayer() {
    sim::Application player{.pid = 90, .desktopId = "org.example.player"};
    // The window has the same number as its process, so closeWindow(90) in the tests means this
    // window and not the application.
    player.windows.push_back(sim::Window{.number = 90, .bounds = {0, 0, 1440, 900}, .layer = 20, .fullScreen = true});
    ASSERT_TRUE(desktop->addApplication(player).ok());
  }
  static SessionRow row(std::int32_t shell, SessionStatus status, std::string folder = "app",
                        std::string task = "fix the build") {
    SessionRow r;
    r.shellPid = shell;
    r.status = status;
    r.folder = std::move(folder);
    r.taskTitle = std::move(task);
    r.tty = "pts" + std::to_string(shell);
    // Derived from the folder, so a row with another folder differs in its directory too. The last
    // test relies on this to get another session on the same shell.
    r.cwd = "/src/" + r.folder;
    return r;
  }
};

TEST_F(RingWatchTest, AFullScreenWindowInFrontHidesTheRingUntilItGoes) {
  showPane(captioned(100));
  EXPECT_TRUE(ring->watchingSystem());
  sim::Application player{.pid = 90, .desktopId = "org.example.player"};
  player.windows.push_back(sim::Window{.number = 90, .bounds = {0, 0, 1440, 900}, .layer = 20, .fullScreen = true});
  ASSERT_TRUE(desktop->addApplication(player).ok());
  tick();
  EXPECT_TRUE(ring->systemParked());
  EXPECT_FALSE(display->visible());

  // Dismissed while covered, the watch goes on until the cover goes.
  ring->dismiss();
  // The dismissal alone does not end the watch, because the ring is still marked as hidden by the
  // system and something has to clear that mark.
  tick();
  EXPECT_TRUE(ring->watchingSystem());
  ASSERT_TRUE(desktop->closeWindow(90).ok());
  tick();
  EXPECT_FALSE(ring->systemParked());
  // The tick before this one only lifts the hiding. Stopping takes another, on which the watch
  // finds nothing shown and nothing hidden.
  tick();
  EXPECT_FALSE(ring->watchingSystem()) << "nothing shown, nothing hidden: the watch stops";

  showPane(captioned(100));
  EXPECT_TRUE(display->visible());
  EXPECT_TRUE(ring->watchingSystem()) << "a new ring starts it again";
}

// A caption that stays, parked because a full-screen player took the
// focus, then hidden by the watch too; the pane's editor takes the focus
// again while the player still covers the screen (the follow leaves the
// parking as it is then). Once the player goes and the watch lets the ring
// go, the ring shows, though nothing else changes; twice.
TEST_F(RingWatchTest, ACaptionParkedUnderAFullScreenWindowShowsOnceItGoesAndItsPaneHasTheFocus) {
  const double start = showPane(captioned(100));
  ASSERT_TRUE(display->visible());
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    // Rounds start at 1 s and 4 s. The first one's last step is at 3.4 s, so the two do not
    // overlap.
    const double at = 1.0 + 3.0 * round;
    // A new process for each round, since closing the window leaves the first round's player
    // application in place.
    const pid_t playerPid = 90 + round;
    const auto playerWindow = static_cast<std::uint32_t>(playerPid);
    ASSERT_TRUE(desktop->addApplication(sim::Application{.pid = playerPid, .desktopId = "org.example.player"}).ok());
    // The player takes the focus before it has any window. The caption is thus parked by the loss
    // of focus first, and only then does the full-screen window make the watch hide the ring. The
    // other way round the parking would not happen, as it stands still while the ring is hidden.
    ASSERT_TRUE(desktop->setFrontmost(playerPid).ok());
    runTo(start, at + 0.4);
    ASSERT_TRUE(ring->shown().captionParked);
    ASSERT_TRUE(
        desktop->addWindow(playerPid, sim::Window{.number = playerWindow, .bounds = {0, 0, 1440, 900}, .layer = 20,
                                                  .fullScreen = true})
            .ok());
    runTo(start, at + 0.8);
    ASSERT_TRUE(ring->systemParked());
    ASSERT_FALSE(display->visible());
    ASSERT_TRUE(desktop->setFrontmost(kEditor).ok());
    runTo(start, at + 1.4);
    ASSERT_TRUE(ring->shown().captionParked) << "parking stands still while the watch hides the ring";

    ASSERT_TRUE(desktop->closeWindow(playerWindow).ok());
    // One second leaves time for two steps in turn: the watch lets the ring go, and after that the
    // follow sees the editor in focus and ends the parking.
    runTo(start, at + 2.4);
    EXPECT_FALSE(ring->systemParked());
    EXPECT_FALSE(ring->shown().captionParked);
    EXPECT_TRUE(display->visible()) << "the ring stays hidden after the full-screen window went";
  }
}

TEST_F(RingWatchTest, TheWindowListIsReadOnlyAfterTheDesktopSaysItChanged) {
  CountedWindowList& list = countReads(true);
  showPane(captioned(100));
  sched.advance(1);
  // A new ring is read for at once and once more after the pause.
  EXPECT_EQ(list.onScreenReads, 2);
  sched.advance(10);
  EXPECT_EQ(list.onScreenReads, 2) << "nothing changed: nothing read";
  EXPECT_TRUE(ring->watchingSystem());

  addFullScreenPlayer();
  // Runs what is already due without waiting for the pause, so the third read can only come from
  // the change notice itself.
  sched.runUntilIdle();
  EXPECT_EQ(list.onScreenReads, 3) << "the change is read at once, with no timer";
  EXPECT_TRUE(ring->systemParked());
  EXPECT_FALSE(display->visible());

  sched.advance(1);
  EXPECT_EQ(list.onScreenReads, 4) << "and once more after the pause";

  // A burst of changes is read twice too.
  for (double x : {10, 20, 30, 40}) ASSERT_TRUE(desktop->setWindowBounds(90, {x, 0, 1440, 900}).ok());
  sched.advance(1);
  // Four moves add two reads to the four before: one for the first move, and one after the pause
  // that covers the rest.
  EXPECT_EQ(list.onScreenReads, 6);
  // What moves nothing tells nothing.
  ASSERT_TRUE(desktop->setWindowTitle(31, "retitled").ok());
  sched.advance(5);
  EXPECT_EQ(list.onScreenReads, 6);

  ASSERT_TRUE(desktop->closeWindow(90).ok());
  tick();
  // With the list telling its changes, a closed window brings the ring back by the same route that
  // hid it.
  EXPECT_FALSE(ring->systemParked());
  EXPECT_TRUE(display->visible());
}

TEST_F(RingWatchTest, WhereTheDesktopTellsNoChangesTheListIsPolled) {
  CountedWindowList& list = countReads(false);
  showPane(captioned(100));
  sched.advance(1);
  // A lower bound and not an exact number, because here the count depends on the polling period.
  EXPECT_GE(list.onScreenReads, 4);
  addFullScreenPlayer();
  tick();
  EXPECT_TRUE(ring->systemParked());
  ASSERT_TRUE(desktop->closeWindow(90).ok());
  tick();
  EXPECT_FALSE(ring->systemParked());
  ring->dismiss();
  // One tick is enough this time: the player is gone and the ring no longer hidden when it is
  // dismissed.
  tick();
  EXPECT_FALSE(ring->watchingSystem());
  // Taken once the watch has stopped. Two more seconds without a read show that no polling timer
  // was left behind.
  const int stopped = list.onScreenReads;
  sched.advance(2);
  EXPECT_EQ(list.onScreenReads, stopped);
}

TEST_F(RingWatchTest, ARingIsHiddenWhileItsWindowIsOffScreen) {
  showPane(paneRing(100));
  // Makes sure that the ring hangs on window 31, the one minimized below. With another anchor the
  // steps after it would prove nothing.
  ASSERT_EQ(ring->shown().anchorWindowNumber, 31u);
  tick();
  EXPECT_TRUE(display->visible());
  ASSERT_TRUE(desktop->setWindowMinimized(31, true).ok());
  tick();
  // This is a separate mark from the one for full-screen windows, kept with the shown ring, and it
  // too is cleared by the watch once the window is back.
  EXPECT_TRUE(ring->shown().targetOffScreen);
  EXPECT_FALSE(display->visible());
  ASSERT_TRUE(desktop->setWindowMinimized(31, false).ok());
  tick();
  EXPECT_FALSE(ring->shown().targetOffScreen);
  EXPECT_TRUE(display->visible());
}

TEST_F(RingWatchTest, ACaptionForEverFollowsItsRowAndGoesWithIt) {
  FocusRingLink link(ring);
  showPane(captioned(100));
  const std::size_t shown = display->shown().size();

  link.published({row(100, SessionStatus::needs)});
  ASSERT_EQ(display->redrawn().size(), 1u) << "the first refresh gives the caption its badge";
  EXPECT_EQ(display->redrawn().back().caption.icon, row(100, SessionStatus::needs).badgeMode(settings));
  link.published({row(100, SessionStatus::needs)});
  EXPECT_EQ(display->redrawn().size(), 1u) << "nothing changed, nothing drawn";

  // Another session's row comes first, so the caption has to find its own by identity and not by
  // position.
  link.published({row(7, SessionStatus::idle), row(100, SessionStatus::working, "app", "run the tests")});
  ASSERT_EQ(display->redrawn().size(), 2u);
  // Refers into the list of redrawn presentations, so it is read in full before the next rows are
  // published.
  const RingPresentation& now = display->redrawn().back();
  EXPECT_EQ(now.status, SessionStatus::working);
  EXPECT_EQ(now.look, ringLook(settings, SessionStatus::working));
  EXPECT_EQ(now.caption.task, "run the tests");
  EXPECT_EQ(now.ringRect, display->shown().back().ringRect);
  EXPECT_EQ(display->shown().size(), shown) << "the same panel, a new view";

  // Rows that no longer include shell 100 take the ring down, though the list itself is not empty.
  link.published({row(7, SessionStatus::idle)});
  EXPECT_FALSE(ring->isShown()) << "its session is gone";
}

TEST_F(RingWatchTest, TheLiveCaptionActsOnlyForACaptionThatStays) {
  settings.setCaptionDuration(CaptionDuration::s30);
  showPane(captioned(100));
  ring->refreshLiveCaption({row(100, SessionStatus::working)});
  // An empty list would end a caption that stays. Here it must do nothing, as the caption has its
  // own 30 s.
  ring->refreshLiveCaption({});
  EXPECT_TRUE(display->redrawn().empty());
  EXPECT_TRUE(ring->isShown()) << "a caption with a duration ignores the rows";

  settings.setCaptionDuration(CaptionDuration::forever);
  showPane(paneRing(100));
  ring->refreshLiveCaption({});
  EXPECT_TRUE(ring->isShown()) << "a ring without a caption ignores them too";

  // Armed without a ring, a status change never brings one.
  auto noRing = captioned(100);
  // The caption is shown without a ring, and the redraw for the new status must keep it so.
  noRing.ringEligible = false;
  showPane(noRing);
  ring->refreshLiveCaption({row(100, SessionStatus::paused)});
  ASSERT_FALSE(display->redrawn().empty());
  EXPECT_FALSE(display->redrawn().back().drawsRing);
  EXPECT_TRUE(display->redrawn().back().drawsCaption);
}

TEST_F(RingWatchTest, RowsAreMatchedByTheirIdForWindowAndPaneRings) {
  loadScene("window-apps.json");
  SessionRow desktopRow;
  desktopRow.isDesktop = true;
  desktopRow.desktopWid = 40;
  desktopRow.status = SessionStatus::needs;
  desktopRow.folder = "Claude";
  // The row's fields are filled in before this call, because the id passed along is computed from
  // them.
  ring->highlightWindow({.appPid = 610,
                         .desktopId = "claude-desktop",
                         .status = SessionStatus::needs,
                         .windowId = 40u,
                         .caption = {"Claude"},
                         .rowId = desktopRow.id()});
  sched.runUntilIdle();
  ASSERT_TRUE(ring->isShown());
  ring->refreshLiveCaption({desktopRow});
  EXPECT_TRUE(ring->isShown());
  ring->refreshLiveCaption({});
  EXPECT_FALSE(ring->isShown()) << "a window ring goes with its row too";

  loadScene("one-pane.json");
  processes.put(100, 1, {"zsh"});
  manifest(R"([{"pid": 100, "name": "zsh"}])");
  auto pane = captioned(100);
  // With an id given, the row has to match it, and the same shell process is no longer enough.
  pane.rowId = row(100, SessionStatus::needs).id();
  showPane(pane);
  ring->refreshLiveCaption({row(100, SessionStatus::needs)});
  EXPECT_TRUE(ring->isShown());
  // The same shell now runs another session (another folder): not this row.
  ring->refreshLiveCaption({row(100, SessionStatus::needs, "other")});
  EXPECT_FALSE(ring->isShown());
}

}  // namespace
}  // namespace gp
