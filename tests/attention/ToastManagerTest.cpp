// The toast manager on the manual scheduler: the slots, stacking and
// restacking, the stay of passing toasts (a timer removes its own toast,
// never a newer one with the same path), resolving, checking, the
// dismissals by path and by shell, letting go of exited shells (probing only
// real process ids), and a desktop without a screen.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/attention/ToastCloseButton.h"
#include "app/attention/ToastSlots.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/StatusItem.h"
#include "tests/attention/ToastFixture.h"

namespace gp {
namespace {

using test::ToastFixture;
using S = SessionStatus;

constexpr Point kSlot0{1070, 784};  // 1440 - 356 - 14, 876 - 14 - 78

Point slot(int i) { return {kSlot0.x, kSlot0.y - 88.0 * i}; }

TEST(ToastSlotsTest, SlotsStackDownFromTheTopRightCorner) {
  const Rect visible = Rect::make(100, 50, 1000, 700);  // max x 1100, max y 750
  EXPECT_EQ(toastslots::restingOrigins(visible, 3),
            (std::vector<Point>{{730, 658}, {730, 570}, {730, 482}}));
  EXPECT_TRUE(toastslots::restingOrigins(visible, 0).empty());
  EXPECT_TRUE(toastslots::restingOrigins(std::nullopt, 3).empty()) << "no screen, no slot";
  EXPECT_EQ(toastslots::offscreenX(visible, 5), 1114);
  EXPECT_EQ(toastslots::offscreenX(std::nullopt, 5), 5) << "without a screen a toast stays where it is";
}

// A stack taller than the visible frame closes up evenly: the newest toast
// rests on the bottom margin, the oldest stays at the top, none off screen.
TEST(ToastSlotsTest, AStackTallerThanTheScreenClosesUpToStayOnIt) {
  struct Case {
    const char* name;
    double height;
    std::size_t count;
    double step;  // between one origin and the next
  } cases[] = {
      {"fits exactly", 14 + 78 + 88 * 4 + 14, 5, 88},
      // 1080 pixels at scale 2 below a 62-pixel panel: 509 points.
      {"nine on a short screen", 509, 9, (509 - 28 - 78) / 8.0},
      {"two where one barely fits", 14 + 78 + 14 + 6, 2, 6},
      {"no room at all", 50, 3, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Rect visible = Rect::make(0, 0, 960, c.height);
    const std::vector<Point> slots = toastslots::restingOrigins(visible, c.count);
    ASSERT_EQ(slots.size(), c.count);
    EXPECT_DOUBLE_EQ(slots.front().y, c.height - 14 - 78);
    for (std::size_t i = 1; i < slots.size(); ++i) EXPECT_DOUBLE_EQ(slots[i - 1].y - slots[i].y, c.step) << i;
    if (c.step > 0) {
      EXPECT_GE(slots.back().y, 14.0 - 1e-9) << "the newest toast left the screen";
    }
  }
}

// A window of ours in the toasts' corner (the capsule standing in its own
// window where no tray shows it) pushes the stack below it; one elsewhere
// changes nothing, nor does anything on a screen too short to lower it.
TEST(ToastSlotsTest, TheRoomLiesBelowAWindowOfOursInTheCorner) {
  const Rect visible = Rect::make(0, 0, 1280, 769);  // a 31-point panel along the top of 800
  const Rect capsule = Rect::make(1280 - 8 - 120, 769 - 24, 120, 24);
  struct Case {
    const char* name;
    std::optional<Rect> visible;
    std::vector<Rect> taken;
    std::optional<Rect> room;
  } cases[] = {
      {"nothing there", visible, {}, visible},
      {"the capsule at the top right", visible, {capsule}, Rect::make(0, 0, 1280, 745 - 10 + 14)},
      {"a wide capsule reaching under the column", visible, {Rect::make(1280 - 8 - 400, 769 - 24, 400, 24)},
       Rect::make(0, 0, 1280, 745 - 10 + 14)},
      {"at the top left", visible, {Rect::make(8, 745, 120, 24)}, visible},
      {"at the bottom right", visible, {Rect::make(1152, 0, 120, 24)}, visible},
      {"above the visible frame (in a panel)", visible, {Rect::make(1152, 769, 120, 24)}, visible},
      {"a screen too short to lower it", Rect::make(0, 0, 960, 120), {Rect::make(832, 96, 120, 24)},
       Rect::make(0, 0, 960, 120)},
      {"no screen", std::nullopt, {capsule}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(toastslots::roomBelow(c.visible, c.taken), c.room);
  }
  // The first toast rests 10 points below the capsule.
  const auto slots = toastslots::restingOrigins(toastslots::roomBelow(visible, {capsule}), 2);
  ASSERT_EQ(slots.size(), 2u);
  EXPECT_DOUBLE_EQ(slots[0].y + toastslots::kHeight, capsule.minY() - toastslots::kSpacing);
}

class ToastManagerTest : public ToastFixture {};

// The capsule in a window of its own at the top right of the visible frame
// (no tray shows it): toasts stack below it rather than over its counts;
// once a tray shows the item, they take the corner again.
TEST_F(ToastManagerTest, ToastsStandClearOfTheCapsulesOwnWindow) {
  app.statusBar().setPlacement([](const StatusItem&, Size size, std::size_t) {
    return Rect::make(1440 - 8 - size.width, 876 - size.height, size.width, size.height);
  });
  auto item = app.statusBar().statusItem(120);
  const Rect capsule = item->window().frame();
  ASSERT_EQ(capsule.maxY(), 876);
  show(S::done, "a#1");
  show(S::needs, "b#2");
  run(1);
  const Rect first = toasts()[0]->panel->frame();
  EXPECT_FALSE(first.intersects(capsule)) << "the first toast covers the capsule";
  EXPECT_DOUBLE_EQ(first.maxY(), capsule.minY() - toastslots::kSpacing);
  EXPECT_DOUBLE_EQ(toasts()[1]->panel->frame().maxY(), first.minY() - toastslots::kSpacing);

  app.statusBar().setShownByTray(true);
  show(S::needs, "c#3");
  run(1);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(toasts()[i]->panel->frame().origin, slot(i)) << i;
  app.statusBar().setPlacement({});
}

TEST_F(ToastManagerTest, ANewToastSlidesInFromTheRightEdge) {
  show(S::done, "a#1");
  const Toast& t = *toasts().at(0);
  const Panel& p = *t.panel;
  const double t0 = stage.loop.now();
  EXPECT_TRUE(p.isVisible());
  EXPECT_EQ(p.level(), windowlevel::kStatusBar);
  EXPECT_TRUE(p.isNonactivating());
  EXPECT_FALSE(p.hidesOnDeactivate());
  EXPECT_EQ(p.collectionBehavior(), 273u);
  EXPECT_EQ(p.presentationFrame(t0), Rect::make(1454, kSlot0.y, 356, 78)) << "just past the right edge";
  EXPECT_EQ(p.presentationAlpha(t0), 0);
  EXPECT_LT(p.presentationFrame(t0 + 0.15).minX(), 1454);
  EXPECT_GT(p.presentationFrame(t0 + 0.15).minX(), kSlot0.x);
  run(0.3);
  EXPECT_EQ(p.frame(), Rect::make(kSlot0.x, kSlot0.y, 356, 78));
  EXPECT_EQ(p.alphaValue(), 1);
}

TEST_F(ToastManagerTest, ToastsStackAndCloseUpWhenOneLeaves) {
  show(S::needs, "a#1");
  show(S::done, "b#2");
  show(S::needs, "c#3");
  run(1);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(toasts()[i]->panel->frame().origin, slot(i)) << i;

  const std::shared_ptr<Panel> top = toasts()[0]->panel;
  manager->forceDismiss("a#1");
  EXPECT_EQ(paths(), (std::vector<std::string>{"b#2", "c#3"}));
  run(0.12);
  EXPECT_GT(top->frame().minX(), kSlot0.x) << "sliding out to the right";
  EXPECT_LT(top->alphaValue(), 1);
  run(0.2);
  EXPECT_EQ(top->frame().minX(), 1454);
  EXPECT_FALSE(top->isOrderedIn()) << "ordered out once it left";
  EXPECT_EQ(toasts()[0]->panel->frame().origin, slot(0));
  EXPECT_EQ(toasts()[1]->panel->frame().origin, slot(1));

  // A toast for a path that has one replaces it at the bottom.
  show(S::done, "b#2");
  run(1);
  EXPECT_EQ(paths(), (std::vector<std::string>{"c#3", "b#2"}));
  EXPECT_EQ(toasts()[1]->panel->frame().origin, slot(1));
}

// A thousand sessions waiting at once: a handful of windows, the rest held
// in order behind a "+N more" card, each taking a place as one frees; a held
// one whose session moves on just goes.
TEST_F(ToastManagerTest, TheStackIsBoundedAndTheRestWaitInOrder) {
  const std::size_t max = ToastManager::kMaxShown;
  for (int i = 0; i < 1000; ++i) show(S::needs, "w#" + std::to_string(1000 + i));
  run(1);
  ASSERT_EQ(toasts().size(), max);
  EXPECT_EQ(paths().front(), "w#1000");
  EXPECT_EQ(manager->heldPaths().size(), 1000 - max);
  EXPECT_EQ(manager->heldPaths().front(), "w#" + std::to_string(1000 + max));
  ASSERT_TRUE(manager->summary());
  EXPECT_TRUE(manager->summary()->panel->isVisible());
  EXPECT_EQ(manager->summary()->panel->frame().origin, slot(static_cast<int>(max)));
  for (std::size_t i = 0; i < max; ++i) EXPECT_EQ(toasts()[i]->panel->frame().origin, slot(static_cast<int>(i)));

  // One on screen moves on: the oldest held takes its place at the bottom.
  manager->resolve("w#1001");
  run(ToastManager::kResolveDelay + 1);
  ASSERT_EQ(toasts().size(), max);
  EXPECT_EQ(paths().back(), "w#" + std::to_string(1000 + max));
  EXPECT_EQ(manager->heldPaths().size(), 1000 - max - 1);
  // Held ones that move on, or are shown again, take no window.
  manager->resolve("w#1999");
  manager->forceDismiss("w#1998");
  show(S::needs, "w#1997");
  EXPECT_EQ(manager->heldPaths().size(), 1000 - max - 3);
  EXPECT_EQ(manager->heldPaths().back(), "w#1997") << "shown again: at the end of the line";

  // Everything moves on: the summary goes with the last held.
  for (int i = 0; i < 1000; ++i) manager->forceDismiss("w#" + std::to_string(1000 + i));
  run(1);
  EXPECT_TRUE(toasts().empty());
  EXPECT_TRUE(manager->heldPaths().empty());
  EXPECT_FALSE(manager->summary());
}

// Every toast builds a window and a card; the memory they free is given back
// a while after toasts leave, once per burst however many left in it.
TEST_F(ToastManagerTest, MemoryIsGivenBackOnceAfterABurstOfToastsLeaves) {
  int givenBack = 0;
  makeManager({}, [&givenBack] { ++givenBack; });
  show(S::needs, "w#1");
  run(ToastManager::kGiveBackDelay + 1);
  EXPECT_EQ(givenBack, 0) << "nothing has left yet";

  for (int i = 0; i < 20; ++i) {
    const std::string path = "p#" + std::to_string(100 + i);
    show(S::done, path);
    run(0.05);
    manager->forceDismiss(path);
    run(0.05);
  }
  run(1);
  EXPECT_EQ(givenBack, 0) << "not while the burst goes on";
  run(ToastManager::kGiveBackDelay);
  EXPECT_EQ(givenBack, 1);
  run(60);
  EXPECT_EQ(givenBack, 1) << "the waiting toast stays: nothing more to give back";

  manager->resolve("w#1");
  run(ToastManager::kResolveDelay + ToastManager::kSlideOut + ToastManager::kGiveBackDelay + 0.1);
  EXPECT_EQ(givenBack, 2);

  // A manager gone before its time gives nothing back.
  show(S::done, "q#7");
  manager->forceDismiss("q#7");
  run(1);
  manager.reset();
  run(ToastManager::kGiveBackDelay + 1);
  EXPECT_EQ(givenBack, 2);
}

TEST_F(ToastManagerTest, APassingToastStaysEightSecondsAndAWaitingOneStays) {
  show(S::needs, "w#1");
  show(S::done, "d#2");
  run(7.9);
  EXPECT_EQ(paths(), (std::vector<std::string>{"w#1", "d#2"}));
  run(0.2);
  EXPECT_EQ(paths(), std::vector<std::string>{"w#1"});
  run(60);
  EXPECT_EQ(paths(), std::vector<std::string>{"w#1"});
}

TEST_F(ToastManagerTest, AnOlderToastsTimerLeavesTheNewerOneWithItsPathAlone) {
  show(S::done, "d#2");
  run(3);
  show(S::done, "d#2");  // the session finished again
  const std::shared_ptr<Toast> newer = toast("d#2");
  run(5.5);  // the first toast's timer has fired
  EXPECT_EQ(toast("d#2"), newer);
  run(2.6);  // the newer one's own stay is over
  EXPECT_TRUE(toasts().empty());

  // A waiting toast shown after a passing one for the same path stays too.
  show(S::done, "x#3");
  run(1);
  show(S::needs, "x#3");
  run(10);
  EXPECT_EQ(paths(), std::vector<std::string>{"x#3"});
}

TEST_F(ToastManagerTest, ResolvingShowsDoneThenLeaves) {
  show(S::needs, "w#1");
  run(1);
  const std::shared_ptr<Toast> t = toast("w#1");
  EXPECT_EQ(pillText(*t), "Needs Attention");
  ToastCloseButton* close = t->card->closeButton();
  ASSERT_NE(close, nullptr);
  close->setAlpha(1);  // as if the pointer were over it

  manager->resolve("w#1");
  EXPECT_TRUE(t->resolving);
  EXPECT_EQ(pillText(*t), "Done");
  EXPECT_EQ(close->alpha(), 0) << "the close button goes";
  EXPECT_EQ(t->card->tileRing().status(), S::done);
  manager->dismiss("w#1");
  manager->check("w#1");
  EXPECT_EQ(paths(), std::vector<std::string>{"w#1"}) << "dismiss refuses a resolving toast";
  EXPECT_EQ(pillText(*t), "Done") << "and it no longer turns checking";
  run(0.5);
  manager->resolve("w#1");  // a second resolve does not push the removal back
  run(0.5);
  EXPECT_TRUE(toasts().empty());

  // A resolving toast is not kept by its passing stay either, and a forced
  // dismissal takes it at once.
  show(S::done, "d#2");
  manager->resolve("d#2");
  manager->forceDismiss("d#2");
  EXPECT_TRUE(toasts().empty());
}

TEST_F(ToastManagerTest, CheckingTurnsAWaitingToastAndBack) {
  show(S::needs, "w#1");
  const std::shared_ptr<Toast> t = toast("w#1");
  manager->uncheck("w#1");
  EXPECT_EQ(pillText(*t), "Needs Attention") << "not checking: left alone";
  manager->check("w#1");
  EXPECT_TRUE(t->checking);
  EXPECT_EQ(pillText(*t), "Watching");
  EXPECT_EQ(t->card->tileRing().status(), S::checking);
  manager->uncheck("w#1");
  EXPECT_FALSE(t->checking);
  EXPECT_EQ(pillText(*t), "Needs Attention");
  manager->check("nobody");  // a path without a toast
  EXPECT_EQ(toasts().size(), 1u);
}

TEST_F(ToastManagerTest, AShellsDismissalMatchesItsWholePidAndSparesWaits) {
  show(S::done, "tty:pts1:/a#42");
  show(S::needs, "tty:pts1:/b#42");
  show(S::done, "tty:pts2:/c#142");
  show(S::done, "tty:pts3:/d#4");
  manager->dismissForShell(42);
  EXPECT_EQ(paths(), (std::vector<std::string>{"tty:pts1:/b#42", "tty:pts2:/c#142", "tty:pts3:/d#4"}));
}

TEST_F(ToastManagerTest, RetainLetsGoOfExitedShellsAndProbesOnlyRealPids) {
  alive = {{50, false}, {51, true}};
  for (const char* path : {"tty:pts1:/a#50", "tty:pts1:/b#51", "desktop:41", "tty:pts2:/c#zsh", "tty:pts3:/d#0",
                           "tty:pts4:/e#-1", "tty:pts5:/f#", "tty:pts6:/g##51#"}) {
    show(S::done, path);
  }
  manager->retain();
  EXPECT_EQ(paths(), (std::vector<std::string>{"tty:pts1:/b#51", "desktop:41", "tty:pts2:/c#zsh", "tty:pts3:/d#0",
                                               "tty:pts4:/e#-1", "tty:pts5:/f#", "tty:pts6:/g##51#"}));
  EXPECT_EQ(probed, (std::vector<pid_t>{50, 51, 51})) << "0 and -1 would signal process groups";
}

TEST_F(ToastManagerTest, RetainAsksTheRealProcessTable) {
  manager.reset();
  manager = std::make_unique<ToastManager>(ToastManager::Parts{app, ctx, {}, {}});  // the real probe
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) _exit(0);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  show(S::done, "tty:pts1:/gone#" + std::to_string(child));
  show(S::done, "tty:pts1:/here#" + std::to_string(getpid()));
  manager->retain();
  EXPECT_EQ(paths(), std::vector<std::string>{"tty:pts1:/here#" + std::to_string(getpid())});
}

TEST_F(ToastManagerTest, WithoutAScreenToastsSitAtTheOrigin) {
  server.setScreens({});
  show(S::needs, "a#1");
  show(S::done, "b#2");
  run(1);
  EXPECT_EQ(toasts()[0]->panel->frame().origin, (Point{0, 0}));
  EXPECT_EQ(toasts()[1]->panel->frame().origin, (Point{0, 0}));
  manager->forceDismiss("a#1");
  show(S::done, "b#2");
  run(1);
  EXPECT_EQ(paths(), std::vector<std::string>{"b#2"});
  EXPECT_EQ(toasts()[0]->panel->frame().origin, (Point{0, 0}));
  run(9);
  EXPECT_TRUE(toasts().empty());
}

TEST_F(ToastManagerTest, ClicksActAndTurnTheToast) {
  show(S::needs, "w#1");
  show(S::done, "d#2");
  run(1);
  const std::shared_ptr<Toast> waiting = toast("w#1");
  presenter.click(at(*waiting, 200, 39));
  stage.loop.runUntilIdle();
  EXPECT_EQ(clicked, std::vector<std::string>{"w#1"});
  EXPECT_TRUE(waiting->checking) << "a waiting toast turns checking";
  EXPECT_EQ(paths().size(), 2u);

  presenter.click(at(*toast("d#2"), 200, 39));
  stage.loop.runUntilIdle();
  EXPECT_EQ(clicked.back(), "d#2");
  EXPECT_EQ(paths(), std::vector<std::string>{"w#1"}) << "a passing toast goes";

  // Its close button takes it away at once, without acting.
  presenter.moveMouse(at(*waiting, 12, 12));
  run(0.2);
  presenter.click(at(*waiting, 12, 12));
  stage.loop.runUntilIdle();
  EXPECT_EQ(clicked.size(), 2u);
  EXPECT_TRUE(toasts().empty());
}

TEST_F(ToastManagerTest, RefreshingHighlightsReplaysEveryTileRing) {
  show(S::needs, "w#1");
  show(S::done, "d#2");
  EXPECT_EQ(ringPasses, 2);
  EXPECT_EQ(lastMargin, ToastTileRing::kMargin);
  manager->refreshHighlights();
  EXPECT_EQ(ringPasses, 4);
  stage.settings.setNotifHighlightEnabled(false);
  manager->refreshHighlights();
  EXPECT_EQ(ringPasses, 4);
  for (const auto& t : toasts()) EXPECT_FALSE(t->card->tileRing().isPlaying());
}

}  // namespace
}  // namespace gp
