// The presenter: screens and windows rendered at a media time, and input at
// screen points reaching the right window, view, tracking area or monitor.
#include <gtest/gtest.h>

#include <functional>

#include "platform/ui/DraggingSession.h"
#include "platform/ui/DraggingSource.h"
#include "platform/ui/TrackingArea.h"
#include "tests/ui/WindowTestSupport.h"

namespace gp::wintest {
namespace {

// Builds plain coloured panels at known places, so that one pixel or one press counter tells which
// of them was reached. The rendering tests read points out of an image of the screen or of one
// window, and the animation test names its times instead of letting the loop run. The input tests
// send presses, moves and drags through the same presenter, then look at counts and logs kept by
// the views and monitors. Each test owns its panels through the pointers it holds. Screen
// coordinates start at the bottom left, with y growing upwards.
class PresenterTest : public WindowFixture {
 protected:
  // Staying up while the app is inactive matters because one test ends with another application in
  // front, and without a shadow the pixels around a panel keep their own colour. The optional out
  // pointer shares the swatch with the caller, who can then read its press count; null means the
  // caller has no use for it.
  std::unique_ptr<Panel> coloured(const Rect& frame, Color c, std::shared_ptr<SwatchView>* view = nullptr) {
    auto w = borderlessPanel(frame);
    w->setHidesOnDeactivate(false);
    w->setHasShadow(false);
    auto swatch = std::make_shared<SwatchView>(c);
    w->setContentView(swatch);
    if (view) *view = swatch;
    return w;
  }
};

TEST_F(PresenterTest, ScreenShowsTheFrontWindowWhereTwoOverlap) {
  auto red = coloured(Rect::make(100, 100, 300, 200), Color::rgb(1, 0, 0));
  auto blue = coloured(Rect::make(250, 200, 300, 200), Color::rgb(0, 0, 1));
  red->orderFront();
  blue->orderFront();
  // Red covers x 100 to 400 and y 100 to 300, blue x 250 to 550 and y 200 to 400, so they share
  // 250 to 400 by 200 to 300. Moving either panel means choosing these points again.
  const Point onlyRed{150, 150}, overlap{300, 250}, onlyBlue{500, 350}, desktop{1000, 600};

  Image shot = presenter.renderScreen(0, {}, 1);
  EXPECT_EQ(shot.size(), (Size{1440, 900}));
  EXPECT_TRUE(isRed(probe(shot, onlyRed)));
  EXPECT_TRUE(isBlue(probe(shot, overlap))) << "the window ordered last is in front";
  EXPECT_TRUE(isBlue(probe(shot, onlyBlue)));
  EXPECT_FALSE(isRed(probe(shot, desktop)) || isBlue(probe(shot, desktop)));

  // Ordering a window that is already on screen to the front again raises it above its equals.
  red->orderFront();
  shot = presenter.renderScreen(0, {}, 1);
  EXPECT_TRUE(isRed(probe(shot, overlap)));

  // A higher level wins whatever the order; a half-faded window lets the other through.
  blue->setLevel(windowlevel::kFloating);
  // Half blue over opaque red gives about 128 in both channels, and the limit of 100 leaves room
  // for rounding. Blue above 100 also proves the level worked: red was ordered last, and if it
  // still lay in front there would be almost no blue at this point.
  blue->setAlphaValue(0.5);
  shot = presenter.renderScreen(0, {}, 1);
  Rgba8 mixed = probe(shot, overlap);
  EXPECT_GT(mixed.b, 100);
  EXPECT_GT(mixed.r, 100);
  blue->setAlphaValue(1);
  // Red must return at the overlap, and the part that only blue covered must lose its colour, so a
  // window that is ordered out leaves nothing behind in the next picture.
  blue->orderOut();
  shot = presenter.renderScreen(0, {}, 1);
  EXPECT_TRUE(isRed(probe(shot, overlap)));
  EXPECT_FALSE(isBlue(probe(shot, onlyBlue)));
}

TEST_F(PresenterTest, PicturesAtAMediaTimeShowAnimationsPartWay) {
  auto green = coloured(Rect::make(100, 100, 100, 100), Color::rgb(0, 0.8, 0));
  green->orderFront();
  double t0 = loop.now();
  // The panel slides from x 100 to x 500 in one second at an even pace, so at half a second it
  // covers x 300 to 400. The start time is read before the call, and the loop is never advanced:
  // the three pictures differ only in the time they are asked for.
  green->animateFrame(Rect::make(500, 100, 100, 100), {1.0, TimingFunction::linear()});
  Image start = presenter.renderScreen(0, t0, 1);
  Image half = presenter.renderScreen(0, t0 + 0.5, 1);
  Image end = presenter.renderScreen(0, t0 + 1.0, 1);
  EXPECT_TRUE(isGreen(probe(start, {150, 150})));
  EXPECT_TRUE(isGreen(probe(half, {350, 150})));
  EXPECT_FALSE(isGreen(probe(half, {150, 150})));
  EXPECT_TRUE(isGreen(probe(end, {550, 150})));
  // The window alone, whatever its place.
  Image alone = presenter.renderWindow(*green, {}, 1);
  // The image has the window's size, not the screen's, and the probe below counts from the
  // window's own corner, so the slide has no say in it.
  EXPECT_EQ(alone.size(), (Size{100, 100}));
  EXPECT_TRUE(isGreen(probe(alone, {50, 50})));
}

TEST_F(PresenterTest, OtherApplicationsWindowsCoverOursInTheirPlace) {
  auto red = coloured(Rect::make(100, 100, 300, 200), Color::rgb(1, 0, 0));
  red->orderFront();
  // The new window comes in front of ours and covers x 200 to 500 and y 150 to 350. The point
  // (300, 200) lies in both windows, while (150, 120) lies in red alone.
  server.addForeignWindow(77, "Terminal", Rect::make(200, 150, 300, 200), 0, "zsh");
  Image shot = presenter.renderScreen(0, {}, 1);
  EXPECT_TRUE(isRed(probe(shot, {150, 120})));
  EXPECT_FALSE(isRed(probe(shot, {300, 200}))) << "the other application's window is in front";
  // The menu bar band lies along the top.
  Rgba8 bar = probe(shot, {700, 890});
  // The probe is 10 points below the top of a screen 900 high. High red and high blue together
  // mean a light band, which neither the red panel nor a dark desktop could give.
  EXPECT_GT(bar.r, 180);
  EXPECT_GT(bar.b, 180);
}

TEST_F(PresenterTest, PressesGoToTheFrontWindowThatTakesTheMouse) {
  std::shared_ptr<SwatchView> redView, blueView;
  auto red = coloured(Rect::make(100, 100, 300, 200), Color::rgb(1, 0, 0), &redView);
  auto blue = coloured(Rect::make(250, 200, 300, 200), Color::rgb(0, 0, 1), &blueView);
  red->orderFront();
  blue->orderFront();
  // Blue's origin is (250, 200), so this screen point arrives in its view as (50, 50).
  presenter.click({300, 250});
  EXPECT_EQ(blueView->downs, 1);
  EXPECT_EQ(blueView->last, (Point{50, 50})) << "the location is in the window's coordinates";
  EXPECT_EQ(redView->downs, 0);

  // A click-through window lets presses reach the one below; so does a transparent one.
  blue->setIgnoresMouseEvents(true);
  presenter.click({300, 250});
  EXPECT_EQ(redView->downs, 1);
  // Taking presses again first leaves the zero alpha as the only reason for the next click to fall
  // through to red. The count on red runs on from one click to the other, hence 2.
  blue->setIgnoresMouseEvents(false);
  blue->setAlphaValue(0);
  presenter.click({300, 250});
  EXPECT_EQ(redView->downs, 2);
}

TEST_F(PresenterTest, PressesOutsideOurWindowsReachGlobalMonitorsOnly) {
  auto red = coloured(Rect::make(100, 100, 300, 200), Color::rgb(1, 0, 0));
  red->orderFront();
  uint32_t terminal = server.addForeignWindow(77, "Terminal", Rect::make(600, 100, 300, 200));
  // The app has to be active beforehand, or the last check, that it no longer is, would prove
  // nothing.
  app.activate();
  std::vector<Point> global;
  int local = 0;
  // The global monitor hears presses that land outside our windows, the local one those that land
  // on them. Both subscriptions are kept in variables so that they last through the three clicks.
  Subscription g = app.monitors().addGlobalMonitor(maskOf(EventType::LeftMouseDown),
                                                   [&](const Event& e) { global.push_back(e.locationInHost); });
  Subscription l = app.monitors().addLocalMonitor(maskOf(EventType::LeftMouseDown), [&](const Event& e) {
    ++local;
    // Handing the event back lets it travel on to its window; a local monitor is placed in the
    // path of the event and not beside it.
    return std::optional<Event>(e);
  });
  presenter.click({700, 200});
  presenter.click({200, 200});
  presenter.click({1200, 700});  // the bare desktop
  // The first and third clicks are in the global list, in order and in screen coordinates. The
  // second, on the red panel, is counted by the local monitor alone.
  EXPECT_EQ(global, (std::vector<Point>{{700, 200}, {1200, 700}}));
  EXPECT_EQ(local, 1);
  // Checked after all three clicks, so neither the later press on our panel nor the one on the
  // desktop takes the front place away from the terminal.
  EXPECT_EQ(server.frontmostPid(), 77) << "the terminal came forward";
  EXPECT_EQ(server.windows().front().number, terminal);
  EXPECT_FALSE(app.isActive());
}

TEST_F(PresenterTest, PointerMovesDriveTrackingAreasAcrossWindows) {
  class Hover : public SwatchView {
   public:
    using SwatchView::SwatchView;
    int entered = 0, exited = 0, moved = 0;
    void mouseEntered(const Event&) override { ++entered; }
    void mouseExited(const Event&) override { ++exited; }
    void mouseMoved(const Event&) override { ++moved; }
  };
  auto a = coloured(Rect::make(100, 100, 200, 200), Color::rgb(1, 0, 0));
  auto b = coloured(Rect::make(400, 100, 200, 200), Color::rgb(0, 0, 1));
  auto hover = std::make_shared<Hover>(Color::rgb(0, 1, 0));
  a->setContentView(hover);
  // The rectangle can stay empty because the visible-rect option makes the area follow what shows
  // of the view. The always-active option keeps the test independent of whether the app or the
  // window has the focus.
  hover->addTrackingArea(std::make_shared<TrackingArea>(
      Rect{}, tracking::kMouseEnteredAndExited | tracking::kMouseMoved | tracking::kActiveAlways |
                  tracking::kInVisibleRect));
  a->orderFront();
  b->orderFront();
  a->display();

  presenter.moveMouse({150, 150});
  presenter.moveMouse({160, 150});
  // The first move only enters and is not counted as a move; the second, inside the area, is the
  // one that counts.
  EXPECT_EQ(hover->entered, 1);
  EXPECT_EQ(hover->moved, 1);
  presenter.moveMouse({450, 150});  // into the other window
  EXPECT_EQ(hover->exited, 1);
  EXPECT_EQ(app.mouseLocation(), (Point{450, 150}));
  // The window's origin is (100, 100), so (450, 150) becomes (350, 50). That is outside its width
  // of 200: the answer is not clipped to the window and does not depend on an event having reached
  // it.
  EXPECT_EQ(a->mouseLocationOutsideOfEventStream(), (Point{350, 50}));
}

TEST_F(PresenterTest, HoverEndsWhenThePointerLeavesTheViewGoesOrTheWindowCloses) {
  class Hover : public SwatchView {
   public:
    using SwatchView::SwatchView;
    int entered = 0, exited = 0;
    void mouseEntered(const Event&) override { ++entered; }
    void mouseExited(const Event&) override { ++exited; }
  };
  // One way of ending a hover and the way to undo it. Leaving must cause the exit by itself, since
  // the pointer does not move in between.
  struct Way {
    const char* name;
    std::function<void(Panel&, Hover&)> leave, back;
  };
  const std::vector<Way> ways = {
      // A tab switch takes the row's pane out of the window, and puts it back.
      {"removed", [](Panel&, Hover& v) { v.removeFromSuperview(); },
       [](Panel& w, Hover& v) { w.contentView()->addSubview(v.shared_from_this()); }},
      {"hidden",
       [](Panel& w, Hover& v) {
         v.setHidden(true);
         // The hidden state is taken up by the window's update, and without this call the exit
         // would be looked for too early.
         w.updateIfNeeded();
       },
       [](Panel& w, Hover& v) {
         v.setHidden(false);
         w.updateIfNeeded();
       }},
      // The popover closes with the pointer on a row, and opens again.
      {"ordered out", [](Panel& w, Hover&) { w.orderOut(); }, [](Panel& w, Hover&) { w.orderFront(); }},
      // The display says the pointer crossed out (onto a window above ours),
      // though the last point it gave lies inside.
      {"pointer left", [this](Panel& w, Hover&) { presenter.pointerLeft(w.windowNumber()); }, [](Panel&, Hover&) {}},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    // A new window for each way keeps the counts and the hover state of one round out of the next.
    auto w = coloured(Rect::make(100, 100, 200, 200), Color::rgb(1, 0, 0));
    // This pointer keeps the view alive while the first way has it out of the window. The view is
    // a child of the content view, not the content view itself, so it can be removed and put back.
    auto hover = std::make_shared<Hover>(Color::rgb(0, 1, 0));
    hover->setFrame(Rect::make(0, 0, 100, 100));
    w->contentView()->addSubview(hover);
    hover->addTrackingArea(std::make_shared<TrackingArea>(
        Rect{}, tracking::kMouseEnteredAndExited | tracking::kActiveAlways | tracking::kInVisibleRect));
    w->orderFront();
    w->display();
    presenter.moveMouse({150, 150});
    ASSERT_EQ(hover->entered, 1);
    way.leave(*w, *hover);
    EXPECT_EQ(hover->exited, 1);
    // Back with the pointer over it, the next move enters anew.
    way.back(*w, *hover);
    // The areas are brought up to date before the pointer moves, so the move meets the view where
    // it is now.
    w->updateIfNeeded();
    // For the last way nothing was undone, so this move alone must start a new hover. The exit
    // count stays at 1: coming back must not report a second exit.
    presenter.moveMouse({151, 150});
    EXPECT_EQ(hover->entered, 2);
    EXPECT_EQ(hover->exited, 1);
  }
}

TEST_F(PresenterTest, ADragSessionTakesOverThePressThatBeganIt) {
  // Starts a drag at its first drag event and records what reaches it.
  class Source : public SwatchView, public DraggingSource {
   public:
    using SwatchView::SwatchView;
    // The order is checked as well as the content, so an extra drag, release or hover event during
    // the session would show up here.
    std::vector<std::string> log;
    void mouseDown(const Event& e) override {
      SwatchView::mouseDown(e);
      log.push_back("down");
    }
    void mouseDragged(const Event& e) override {
      log.push_back("drag");
      DraggingItem item;
      item.item.setString("com.glimmerpod.test", "x");
      // The same object is the view the drag starts from and the source that hears of its end. It
      // would try to begin a session on every drag event it got, so the single entry in the log
      // shows that later drags go to the session.
      DraggingSession::begin(*this, {item}, e, this);
    }
    void mouseUp(const Event&) override { log.push_back("up"); }
    void mouseEntered(const Event&) override { log.push_back("entered"); }
    void mouseExited(const Event&) override { log.push_back("exited"); }
    DragOperation draggingSourceOperationMask(DraggingSession&) override { return dragop::kCopy; }
    void draggingSessionEnded(DraggingSession&, Point, DragOperation) override { log.push_back("ended"); }
  };
  struct Case {
    const char* name;
    bool escape;  // cancelled before the release
  };
  for (const Case& c : {Case{"dropped on release", false}, Case{"cancelled with Escape", true}}) {
    SCOPED_TRACE(c.name);
    auto a = coloured(Rect::make(100, 100, 200, 200), Color::rgb(1, 0, 0));
    auto b = coloured(Rect::make(400, 100, 200, 200), Color::rgb(0, 0, 1));
    auto source = std::make_shared<Source>(Color::rgb(0, 1, 0));
    a->setContentView(source);
    source->addTrackingArea(std::make_shared<TrackingArea>(
        Rect{}, tracking::kMouseEnteredAndExited | tracking::kActiveAlways | tracking::kInVisibleRect));
    a->orderFront();
    b->orderFront();
    a->display();
    int releases = 0;
    // Local monitors come before the windows, so a count of zero shows that the release was used
    // up by the drag and did not merely miss the source view.
    Subscription watch = app.monitors().addLocalMonitor(maskOf(EventType::LeftMouseUp), [&](const Event& e) {
      ++releases;
      return std::optional<Event>(e);
    });

    presenter.mouseDown({150, 150});
    presenter.mouseDragged({170, 150});
    ASSERT_NE(app.draggingSession(), nullptr);
    presenter.mouseDragged({450, 150});
    // Escape ends the session while the button is still down. The drag and the release that follow
    // belong to no session any more, yet they must stay away from the source just as in the other
    // round.
    if (c.escape) presenter.pressKey(keycode::kEscape, "\x1b");
    presenter.mouseDragged({460, 150});
    presenter.mouseUp({460, 150});

    EXPECT_EQ(app.draggingSession(), nullptr);
    EXPECT_EQ(source->log, (std::vector<std::string>{"down", "drag", "ended"})) << "no release reaches the source";
    EXPECT_EQ(releases, 0) << "nor any window of ours";
    EXPECT_FALSE(a->isPressed()) << "the source window's press is over";
    // With the press over, the source's area answers the pointer again.
    presenter.moveMouse({150, 150});
    EXPECT_EQ(source->log.back(), "entered");
    presenter.click({150, 150});
    EXPECT_EQ(source->log.back(), "up") << "the next press is an ordinary one";
  }
}

}  // namespace
}  // namespace gp::wintest
