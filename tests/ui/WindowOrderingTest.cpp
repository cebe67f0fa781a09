// Windows in the window server's list: ordering, levels, key and main
// status, closing and minimising, and animated frames and alphas.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/LayoutGuide.h"
#include "platform/ui/TitlebarView.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/WindowDelegate.h"
#include "platform/ui/WindowFrameView.h"
#include "tests/ui/WindowTestSupport.h"

namespace gp::wintest {
namespace {

// Runs real Window and Panel objects against the fixture's application, window server, pointer
// presenter and manual loop. Tests order, click or drag windows, then compare three views of the
// result: the window's own state, the application's key and main window, and the server's
// front-to-back list. RecordingDelegate and small local views and controllers count the callbacks
// on the way. Animations move only as the loop's clock is advanced.
class RecordingDelegate : public WindowDelegate {
 public:
  bool allowClose = true;
  int shouldClose = 0, willClose = 0, moves = 0, resizes = 0, liveResizeEnds = 0, minis = 0, becameKey = 0,
      resignedKey = 0;
  // Counts the question before answering it, so refused closes are counted too.
  bool windowShouldClose(Window&) override {
    ++shouldClose;
    return allowClose;
  }
  void windowWillClose(Window&) override { ++willClose; }
  void windowDidMove(Window&) override { ++moves; }
  void windowDidResize(Window&) override { ++resizes; }
  void windowDidEndLiveResize(Window&) override { ++liveResizeEnds; }
  void windowDidMinimize(Window&) override { ++minis; }
  void windowDidBecomeKey(Window&) override { ++becameKey; }
  void windowDidResignKey(Window&) override { ++resignedKey; }
};

using WindowOrderingTest = WindowFixture;

TEST_F(WindowOrderingTest, WindowsJoinTheServerListWithNumberBoundsAndOrder) {
  auto a = titled(Rect::make(100, 100, 300, 200), "A");
  auto b = titled(Rect::make(150, 150, 300, 200), "B");
  ASSERT_GT(a->windowNumber(), 0u);
  ASSERT_NE(a->windowNumber(), b->windowNumber());
  EXPECT_TRUE(onScreenOrder().empty()) << "made windows are not ordered in";

  a->orderFront();
  b->orderFront();
  // The list runs from front to back, so the window ordered last comes first.
  EXPECT_EQ(onScreenOrder(), (std::vector<uint32_t>{b->windowNumber(), a->windowNumber()}));
  a->orderFront();
  EXPECT_EQ(onScreenOrder(), (std::vector<uint32_t>{a->windowNumber(), b->windowNumber()}));
  a->orderBack();
  EXPECT_EQ(onScreenOrder(), (std::vector<uint32_t>{b->windowNumber(), a->windowNumber()}));

  // Bounds in window-server terms: origin top-left, y down, title bar included.
  auto info = server.windows();
  auto it = std::find_if(info.begin(), info.end(), [&](auto& w) { return w.number == a->windowNumber(); });
  ASSERT_NE(it, info.end());
  // The 200-point content plus a 28-point title bar makes 228. On a screen 900 high, a window
  // whose bottom is at 100 has its top 900 - 100 - 228 = 572 points below the screen's top.
  EXPECT_EQ(it->bounds, (ScreenRect{100, 900 - 100 - 228, 300, 228}));
  EXPECT_EQ(it->ownerPid, server.ownPid());
  EXPECT_EQ(it->name, "A");

  b->orderOut();
  EXPECT_EQ(onScreenOrder(), (std::vector<uint32_t>{a->windowNumber()}));
  EXPECT_EQ(app.orderedWindows(), (std::vector<Window*>{a.get()}));
  a.reset();
  // The one left is b: ordering out takes a window off the screen but not out of the server's
  // list.
  EXPECT_EQ(server.windows().size(), 1u) << "a destroyed window leaves the list";
}

TEST_F(WindowOrderingTest, LevelsOutrankOrderAndWindowsStackAroundOtherApplications) {
  uint32_t editor = server.addForeignWindow(77, "Editor", Rect::make(0, 0, 800, 600), 0, "main.cpp");
  auto normal = titled(Rect::make(10, 10, 100, 100));
  auto floating = borderlessPanel(Rect::make(20, 20, 100, 100));
  auto status = borderlessPanel(Rect::make(30, 30, 100, 100));
  floating->setFloatingPanel(true);
  status->setLevel(windowlevel::kStatusBar);
  status->orderFront();
  floating->orderFront();
  normal->orderFront();  // last ordered, still below the higher levels
  EXPECT_EQ(onScreenOrder(), (std::vector<uint32_t>{status->windowNumber(), floating->windowNumber(),
                                                    normal->windowNumber(), editor}));

  // A ring-like panel at the normal level goes directly above or below
  // another application's window.
  auto ring = borderlessPanel(Rect::make(40, 40, 50, 50));
  ring->orderWindow(WindowOrderingMode::Below, normal->windowNumber());
  // Below normal and above the editor name the same gap, so this second call must leave the ring
  // where the first one put it.
  ring->orderWindow(WindowOrderingMode::Above, editor);
  EXPECT_EQ(onScreenOrder(), (std::vector<uint32_t>{status->windowNumber(), floating->windowNumber(),
                                                    normal->windowNumber(), ring->windowNumber(), editor}));
  ring->orderWindow(WindowOrderingMode::Below, editor);
  EXPECT_EQ(onScreenOrder().back(), ring->windowNumber());

  // Turning the floating state off also puts the level back to normal.
  floating->setFloatingPanel(false);
  EXPECT_EQ(floating->level(), windowlevel::kNormal);
  auto list = server.windows();
  EXPECT_EQ(list.front().layer, windowlevel::kStatusBar);
}

TEST_F(WindowOrderingTest, KeyAndMainStatusFollowCapabilitiesAndOrdering) {
  // Declared before the windows so that they are destroyed after them; the windows hold plain
  // pointers to these delegates.
  RecordingDelegate da, db;
  auto a = titled(Rect::make(0, 0, 100, 100), "A");
  auto b = titled(Rect::make(0, 0, 100, 100), "B");
  auto panel = std::make_unique<Panel>(app, Rect::make(0, 0, 50, 50), windowstyle::kTitled);
  auto borderless = borderlessPanel(Rect::make(0, 0, 50, 50));
  a->setDelegate(&da);
  b->setDelegate(&db);

  a->makeKeyAndOrderFront();
  EXPECT_TRUE(a->isKeyWindow());
  EXPECT_TRUE(a->isMainWindow());
  b->makeKeyAndOrderFront();
  EXPECT_TRUE(b->isKeyWindow());
  EXPECT_FALSE(a->isKeyWindow());
  // The change of key window is reported once to each side: a resigns and b becomes key.
  EXPECT_EQ(da.resignedKey, 1);
  EXPECT_EQ(db.becameKey, 1);

  // A titled panel takes key status but never main status.
  panel->makeKeyAndOrderFront();
  EXPECT_EQ(app.keyWindow(), panel.get());
  EXPECT_EQ(app.mainWindow(), b.get());
  // A borderless window cannot become key unless it says so.
  borderless->makeKeyAndOrderFront();
  EXPECT_EQ(app.keyWindow(), panel.get());

  // Ordering out the key window hands key status to the frontmost window that can take it.
  panel->orderOut();
  // The borderless window was ordered front last and is in front of b, but it cannot become key
  // and is passed over.
  EXPECT_EQ(app.keyWindow(), b.get());
  b->orderOut();
  EXPECT_EQ(app.keyWindow(), a.get());
  // Main status moves along with key status here, as b held both.
  EXPECT_EQ(app.mainWindow(), a.get());
  a->orderOut();
  EXPECT_EQ(app.keyWindow(), nullptr);
  EXPECT_EQ(app.mainWindow(), nullptr);
}

TEST_F(WindowOrderingTest, CanBecomeKeyOverrideAndClicksMakeWindowsKey) {
  class KeyPanel : public Panel {
   public:
    using Panel::Panel;
    // Borderless windows refuse key status by default; this override is the only thing that lets
    // the picker take it.
    bool canBecomeKey() const override { return true; }
  };
  KeyPanel picker(app, Rect::make(500, 300, 100, 100), windowstyle::kBorderless | windowstyle::kNonactivatingPanel);
  auto other = titled(Rect::make(100, 100, 200, 200));
  // Gives key status to another window first, so the click on the picker has to take it away. This
  // does not activate the application.
  other->makeKeyAndOrderFront();
  picker.orderFront();
  auto swatch = std::make_shared<SwatchView>(Color::rgb(1, 0, 0));
  picker.setContentView(swatch);

  presenter.click({550, 350});
  EXPECT_TRUE(picker.isKeyWindow()) << "a click makes a window that can become key the key window";
  EXPECT_EQ(swatch->downs, 1) << "the view accepts the first mouse, so the click reaches it";
  EXPECT_FALSE(app.isActive()) << "a non-activating panel leaves the application inactive";

  // The point lies in the ordinary window, and pressing there both moves key status and activates
  // the application.
  presenter.click({150, 150});
  EXPECT_TRUE(other->isKeyWindow());
  EXPECT_TRUE(app.isActive());
}

TEST_F(WindowOrderingTest, FirstPressesOnlyActivateWindowsThatCanBecomeKey) {
  // Records presses, and which of its two areas (one only in the key
  // window, one always) the pointer entered.
  class Target : public View {
   public:
    bool firstMouse = false;
    int downs = 0, ups = 0;
    std::vector<std::string> entered;
    // Kept as a member so that mouseEntered can tell by its address which of the two areas an
    // event came from.
    std::shared_ptr<TrackingArea> keyArea = std::make_shared<TrackingArea>(
        Rect{}, tracking::kMouseEnteredAndExited | tracking::kActiveInKeyWindow | tracking::kInVisibleRect);
    Target() {
      setAutoresizingMask(autoresizing::kWidthSizable | autoresizing::kHeightSizable);
      addTrackingArea(keyArea);
      addTrackingArea(std::make_shared<TrackingArea>(
          Rect{}, tracking::kMouseEnteredAndExited | tracking::kActiveAlways | tracking::kInVisibleRect));
    }
    bool acceptsFirstMouse(const Event&) const override { return firstMouse; }
    void mouseDown(const Event&) override { ++downs; }
    void mouseUp(const Event&) override { ++ups; }
    void mouseEntered(const Event& e) override {
      entered.push_back(e.trackingArea == keyArea.get() ? "key" : "always");
    }
  };
  struct Case {
    const char* name;
    WindowStyleMask style;
    bool firstMouse;
    int presses;  // that reach the view
    bool key;     // afterwards
  };
  // A window that can become key spends the first press on that, unless the view accepts the first
  // mouse. A window that never becomes key has nothing to spend it on, so the press goes straight
  // to the view.
  const Case cases[] = {
      {"a titled window's first press only makes it key", windowstyle::kTitled, false, 0, true},
      {"a view that takes the first mouse gets it", windowstyle::kTitled, true, 1, true},
      {"a window that can never be key takes every press", windowstyle::kBorderless, false, 1, false},
      {"so does a non-activating one, as a status item's is",
       windowstyle::kBorderless | windowstyle::kNonactivatingPanel, false, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from an active application with another key window, so the press on w is
    // always a first press into a window that is not key.
    auto other = titled(Rect::make(100, 100, 200, 200));
    other->makeKeyAndOrderFront();
    app.activate();
    Window w(app, Rect::make(600, 300, 200, 100), c.style);
    auto target = std::make_shared<Target>();
    target->firstMouse = c.firstMouse;
    w.setContentView(target);
    w.orderFront();
    // The click needs screen coordinates, so the view's frame is converted and its centre taken.
    Point p = w.convertRectToScreen(target->frame()).center();

    presenter.click(p);
    // The small move after the click gives the tracking areas a pointer event once key status has
    // settled.
    presenter.moveMouse({p.x + 1, p.y});
    EXPECT_EQ(target->downs, c.presses);
    // A press that is held back takes its release with it: the view sees both or neither.
    EXPECT_EQ(target->ups, c.presses);
    EXPECT_EQ(w.isKeyWindow(), c.key);
    EXPECT_EQ(w.isKey(), c.key) << "the host is key exactly when the window is";
    EXPECT_EQ(other->isKeyWindow(), !c.key);
    using Names = std::vector<std::string>;
    // The order in which the two areas report does not matter here. Sorting downwards puts "key"
    // before "always", as the expected lists have them.
    std::sort(target->entered.begin(), target->entered.end(), std::greater<>());
    EXPECT_EQ(target->entered, (c.key ? Names{"key", "always"} : Names{"always"}))
        << "areas for the key window stay quiet in a window that is not key";
  }
}

TEST_F(WindowOrderingTest, CloseAsksTheDelegateAndMinimiseOrdersOut) {
  RecordingDelegate d;
  auto w = titled(Rect::make(100, 100, 300, 200));
  w->setDelegate(&d);
  w->makeKeyAndOrderFront();

  d.allowClose = false;
  w->performClose();
  EXPECT_EQ(d.shouldClose, 1);
  EXPECT_TRUE(w->isVisible()) << "a refused close keeps the window";
  EXPECT_FALSE(w->isClosed());

  // The close button in the title bar takes the same road.
  TitlebarButton* close = w->frameView().titlebarView()->closeButton();
  ASSERT_NE(close, nullptr);
  // The button has to be laid out before its position on screen can be worked out for the click.
  w->frameView().layoutSubtreeIfNeeded();
  presenter.click(close->convertRectToScreen(close->bounds()).center());
  // The delegate still refuses, so this click only raises the count of questions from 1 to 2.
  EXPECT_EQ(d.shouldClose, 2);

  d.allowClose = true;
  w->performClose();
  EXPECT_EQ(d.willClose, 1);
  EXPECT_TRUE(w->isClosed());
  EXPECT_FALSE(w->isVisible());

  // Closing does not destroy the window, which w still owns, so it can be shown again.
  w->makeKeyAndOrderFront();
  w->performMinimize();
  EXPECT_TRUE(w->isMinimized());
  EXPECT_EQ(d.minis, 1);
  EXPECT_TRUE(onScreenOrder().empty());
  // This is the only window on show, so key status has nowhere to go.
  EXPECT_EQ(app.keyWindow(), nullptr);
  w->unminimize();
  EXPECT_TRUE(w->isVisible());

  // Without a close button nothing is asked.
  auto plain = std::make_unique<Window>(app, Rect::make(0, 0, 50, 50), windowstyle::kTitled);
  plain->setDelegate(&d);
  plain->orderFront();
  plain->performClose();
  // Still 3, from two refusals and one accepted close: without a close button performClose returns
  // before it reaches the delegate.
  EXPECT_EQ(d.shouldClose, 3);
  EXPECT_TRUE(plain->isVisible());
}

TEST_F(WindowOrderingTest, PanelsHideWhileTheApplicationIsInactiveUnlessTold) {
  auto hiding = borderlessPanel(Rect::make(0, 0, 50, 50));
  auto staying = borderlessPanel(Rect::make(0, 0, 50, 50));
  // Hiding on deactivation is the default for these panels, as the other one gets no setting.
  staying->setHidesOnDeactivate(false);
  app.activate();
  hiding->orderFront();
  staying->orderFront();
  app.deactivate();
  EXPECT_FALSE(hiding->isVisible());
  // Hidden by deactivation is not the same as ordered out. The panel keeps its ordered-in state,
  // which is how activating the application brings it back without another orderFront.
  EXPECT_TRUE(hiding->isOrderedIn());
  EXPECT_TRUE(staying->isVisible());
  EXPECT_EQ(onScreenOrder(), (std::vector<uint32_t>{staying->windowNumber()}));
  app.activate();
  EXPECT_TRUE(hiding->isVisible());
}

TEST_F(WindowOrderingTest, AnimatedAlphaAndFrameRunOnTheClockWithCompletion) {
  RecordingDelegate d;
  auto w = borderlessPanel(Rect::make(100, 100, 200, 100));
  w->setDelegate(&d);
  w->orderFront();
  w->setAlphaValue(0);
  double t0 = loop.now();
  int alphaDone = 0, frameDone = 0;
  w->animateAlpha(1, {0.3, TimingFunction::linear()}, [&] { ++alphaDone; });
  w->animateFrame(Rect::make(300, 100, 200, 100), {0.3, TimingFunction::linear()}, [&] { ++frameDone; });

  // The presentation values are worked out from the curve for any given time, so they can be read
  // ahead of the clock. Halfway through 0.3 seconds a linear fade from 0 to 1 is at 0.5, and x
  // from 100 to 300 is at 200.
  EXPECT_NEAR(w->presentationAlpha(t0 + 0.15), 0.5, 1e-9);
  EXPECT_NEAR(w->presentationFrame(t0 + 0.15).origin.x, 200, 1e-9);
  loop.advance(0.1);
  // After 0.1 of 0.3 seconds the exact value is a third. The wide limits leave room for where the
  // last frame fell.
  EXPECT_GT(w->alphaValue(), 0.2);
  EXPECT_LT(w->alphaValue(), 0.45);
  EXPECT_GT(d.moves, 0) << "each frame of a move reports it";
  EXPECT_EQ(alphaDone, 0);
  // 0.35 seconds in total is past the end at 0.3, so both completions have run, once each.
  loop.advance(0.25);
  EXPECT_EQ(alphaDone, 1);
  EXPECT_EQ(frameDone, 1);
  EXPECT_DOUBLE_EQ(w->alphaValue(), 1);
  EXPECT_EQ(w->frame(), Rect::make(300, 100, 200, 100));
  EXPECT_FALSE(w->isAnimating());
  EXPECT_DOUBLE_EQ(server.windows().front().alpha, 1);

  // A new fade starts where the old one is and ends it, completion included.
  int first = 0, second = 0;
  w->animateAlpha(0, {1.0, TimingFunction::linear()}, [&] { ++first; });
  loop.advance(0.5);
  // Replacing the running fade calls its completion within this call, before the clock moves
  // again.
  w->animateAlpha(1, {0.2, TimingFunction::linear()}, [&] { ++second; });
  EXPECT_EQ(first, 1);
  // The old fade went from 1 to 0 in one second and was stopped halfway. The tolerance of 0.02
  // stands for 0.02 seconds of that fade.
  EXPECT_NEAR(w->presentationAlpha(loop.now()), 0.5, 0.02);
  loop.advance(0.2);
  EXPECT_EQ(second, 1);
  EXPECT_DOUBLE_EQ(w->alphaValue(), 1);
}

// Where nothing shows the frames, an animation sets only its two ends, each
// at its time, and its curve still says where it is in between.
TEST_F(WindowOrderingTest, WithoutFramesAnAnimationLandsAtItsEndOnTime) {
  app.setShowsAnimationFrames(false);
  RecordingDelegate d;
  auto w = borderlessPanel(Rect::make(100, 100, 200, 100));
  w->setDelegate(&d);
  w->orderFront();
  w->setAlphaValue(0);
  const double t0 = loop.now();
  int alphaDone = 0, frameDone = 0;
  w->animateAlpha(1, {0.3, TimingFunction::linear()}, [&] { ++alphaDone; });
  w->animateFrame(Rect::make(300, 100, 200, 100), {0.3, TimingFunction::linear()}, [&] { ++frameDone; });
  // Read after the animations begin, so a move reported at the start is not counted against the
  // time between the ends.
  const int moves = d.moves;
  loop.advance(0.15);
  // The stored alpha and frame stay at their starting values, while the presentation value follows
  // the curve. Code that wants the current look has to ask for the latter.
  EXPECT_DOUBLE_EQ(w->alphaValue(), 0);
  EXPECT_EQ(w->frame(), Rect::make(100, 100, 200, 100));
  EXPECT_EQ(d.moves, moves) << "no frame between the ends";
  EXPECT_NEAR(w->presentationAlpha(t0 + 0.15), 0.5, 1e-9);
  EXPECT_TRUE(w->isAnimating());
  // A fade that takes over starts where the curve is.
  int second = 0;
  // The new fade starts from 0.5, the curve's value, and not from the stored alpha of 0. Otherwise
  // it would have nothing to fade.
  w->animateAlpha(0, {0.2, TimingFunction::linear()}, [&] { ++second; });
  EXPECT_EQ(alphaDone, 1);
  EXPECT_NEAR(w->presentationAlpha(loop.now()), 0.5, 1e-9);
  // The clock is now at 0.35 seconds, past the frame's end at 0.3 and at the new fade's end at
  // 0.15 + 0.2, so both have finished.
  loop.advance(0.2);
  EXPECT_EQ(frameDone, 1);
  EXPECT_EQ(second, 1);
  EXPECT_DOUBLE_EQ(w->alphaValue(), 0);
  EXPECT_EQ(w->frame(), Rect::make(300, 100, 200, 100));
  EXPECT_FALSE(w->isAnimating());
}

TEST_F(WindowOrderingTest, GeometryContentAndTheContentLayoutGuide) {
  auto w = std::make_unique<Window>(app, Rect::make(0, 0, 460, 560),
                                    windowstyle::kTitled | windowstyle::kFullSizeContentView |
                                        windowstyle::kResizable);
  // The content fills the frame; the guide leaves out the title bar.
  EXPECT_EQ(w->frame().size, (Size{460, 560}));
  EXPECT_EQ(w->contentView()->frame(), Rect::make(0, 0, 460, 560));
  // Only the height shrinks, because y grows upwards and the title bar takes its strip from the
  // top.
  EXPECT_EQ(w->contentLayoutRect(), Rect::make(0, 0, 460, 560 - Window::kTitlebarHeight));
  LayoutGuide& guide = w->contentLayoutGuide();
  // The guide gets its frame from layout, so a pass has to run before it is read.
  w->display();
  EXPECT_EQ(guide.frame(), Rect::make(0, 0, 460, 560 - Window::kTitlebarHeight));

  w->center();
  // With the screen 900 high, as the ordering test has it, 438 is a little under its middle of
  // 450: the window is not centred on the full height.
  EXPECT_EQ(w->frame().center(), (Point{720, 438}));
  Rect before = w->frame();
  // The content fills the frame, so the frame becomes 300 high as well. With the top edge held,
  // the bottom rises by 560 - 300 = 260.
  w->setContentSize({460, 300});
  EXPECT_EQ(w->frame().maxY(), before.maxY()) << "the top edge stays";
  EXPECT_EQ(w->frame().size.height, 300);

  // Dragging the bottom-right corner resizes down to the minimum size.
  RecordingDelegate d;
  w->setDelegate(&d);
  w->setMinSize({384, 360});
  w->orderFront();
  Rect f = w->frame();
  // Starts 3 points inside the corner and asks for 197 less in width and 97 less in height. That
  // would make the width 460 - 197 = 263, so the minimum of 384 holds, and the height stops at 360
  // in the same way.
  presenter.drag({f.maxX() - 3, f.minY() + 3}, {f.maxX() - 200, f.minY() + 100});
  EXPECT_EQ(w->frame().size.width, 384);
  EXPECT_EQ(w->frame().size.height, 360);
  EXPECT_EQ(w->frame().maxY(), f.maxY());
  // The end is reported once for the whole drag, however many steps it had.
  EXPECT_EQ(d.liveResizeEnds, 1);
  // Dragging the title bar moves the window.
  f = w->frame();
  // The pointer goes 40 to the right and 20 down, and the origin must follow by just that.
  presenter.drag({f.midX(), f.maxY() - 10}, {f.midX() + 40, f.maxY() - 30});
  EXPECT_EQ(w->frame().origin, (Point{f.origin.x + 40, f.origin.y - 20}));
}

TEST_F(WindowOrderingTest, ContentViewControllerHearsAppearingLayoutAndDisappearing) {
  // Logs into one list, so the order of loading, appearing, layout and disappearing can be checked
  // as a whole.
  class Recording : public ViewController {
   public:
    std::vector<std::string> calls;
    void loadView() override {
      calls.push_back("load");
      setView(std::make_shared<View>());
    }
    void viewWillAppear() override { calls.push_back("willAppear"); }
    void viewDidAppear() override { calls.push_back("didAppear"); }
    void viewDidDisappear() override { calls.push_back("didDisappear"); }
    void viewDidLayout() override { calls.push_back("layout"); }
  };
  auto controller = std::make_shared<Recording>();
  auto w = titled(Rect::make(0, 0, 300, 200));
  w->setContentViewController(controller);
  EXPECT_EQ(w->contentView(), &controller->view());
  w->orderFront();
  // Ordering front a window already on show must not report a second appearance.
  w->orderFront();
  w->setContentSize({320, 200});
  w->orderOut();
  // The single "layout" comes from the new content size, and it arrives without the loop being
  // run.
  EXPECT_EQ(controller->calls,
            (std::vector<std::string>{"load", "willAppear", "didAppear", "layout", "didDisappear"}));
}

TEST_F(WindowOrderingTest, ContentViewControllerHearsEveryLayoutPassWhileOnShow) {
  class Counting : public ViewController {
   public:
    int layouts = 0;
    void viewDidLayout() override { ++layouts; }
  };
  auto controller = std::make_shared<Counting>();
  auto inner = std::make_shared<View>();
  inner->setTranslatesAutoresizingMaskIntoConstraints(false);
  controller->view().addSubview(inner);
  // Kept in a variable because a later case changes its constant while it is active.
  auto leading = inner->leadingAnchor().equalTo(controller->view().leadingAnchor(), 10);
  LayoutConstraint::activate({leading, inner->topAnchor().equalTo(controller->view().topAnchor()),
                              inner->widthAnchor().equalTo(50), inner->heightAnchor().equalTo(20)});
  auto w = titled(Rect::make(0, 0, 300, 200));
  w->setContentViewController(controller);
  w->orderFront();
  // Lets the layout of the first showing settle, so that it does not count towards the first case.
  loop.runUntilIdle();

  struct Case {
    const char* name;
    std::function<void()> change;
    int passes;
  };
  // The cases run in order on the same window, and their changes stay. Each real change is worth
  // one pass, and display() with nothing pending adds none.
  const Case cases[] = {
      {"a view asked for layout", [&] { inner->setNeedsLayout(); }, 1},
      {"a constraint changed", [&] { leading->setConstant(20); }, 1},
      {"the window resized", [&] { w->setContentSize({320, 200}); }, 1},
      {"nothing to lay out", [&] { w->display(); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int before = controller->layouts;
    c.change();
    // Changes may only mark layout as needed, so the loop runs before the passes are counted.
    loop.runUntilIdle();
    EXPECT_EQ(controller->layouts - before, c.passes);
  }
  // The constraint case raised the constant from 10 to 20, and the resize after it left that in
  // place.
  EXPECT_EQ(inner->frame().origin.x, 20);

  w->orderOut();
  inner->setNeedsLayout();
  w->display();
  // 3 is 1 + 1 + 1 + 0 from the cases. So neither the first showing nor this display() of an
  // ordered-out window reached viewDidLayout, although inner had asked for layout.
  EXPECT_EQ(controller->layouts, 3) << "not while the view is off screen";
}

}  // namespace
}  // namespace gp::wintest
