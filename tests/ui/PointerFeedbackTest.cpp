// Pointer feedback reaching the desktop: the cursor a window asks its
// server for as the pointer crosses views, and the tooltip panel that shows
// a view's tooltip after the pointer rests on it.
#include <gtest/gtest.h>

#include <functional>

#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ToolTipController.h"
#include "platform/ui/ToolTipPanel.h"
#include "platform/ui/ToolTipPlacement.h"
#include "tests/ui/WindowTestSupport.h"

namespace gp {
namespace {

using wintest::WindowFixture;

// A view with one cursor rectangle over all of it.
class CursorView : public View {
 public:
  CursorView(const Rect& frame, CursorKind kind) : View(frame), kind_(kind) {}
  void resetCursorRects() override { addCursorRect(bounds(), kind_); }

 private:
  CursorKind kind_;
};

class PointerFeedbackTest : public WindowFixture {
 protected:
  // A borderless window at (100, 100) with a hand, a grip and a resize
  // corner side by side, a tipped view and a plain one.
  void SetUp() override {
    window = borderlessPanel(Rect::make(100, 100, 400, 100));
    auto content = std::make_shared<View>();
    window->setContentView(content);
    content->addSubview(std::make_shared<CursorView>(Rect::make(0, 0, 50, 50), CursorKind::PointingHand));
    content->addSubview(std::make_shared<CursorView>(Rect::make(50, 0, 50, 50), CursorKind::OpenHand));
    content->addSubview(std::make_shared<CursorView>(Rect::make(100, 0, 50, 50), CursorKind::ResizeDiagonalDown));
    tipped = std::make_shared<View>(Rect::make(200, 0, 100, 100));
    tipped->setToolTip("Resets at 17:00");
    content->addSubview(tipped);
    window->orderFront();
    window->display();
  }
  void hover(double x, double y) { presenter.moveMouse({100 + x, 100 + y}); }
  ToolTipPanel* shown() { return app.toolTips().shownPanel(); }

  std::unique_ptr<Panel> window;
  std::shared_ptr<View> tipped;
};

TEST_F(PointerFeedbackTest, TheServerHearsTheCursorOnlyWhenTheKindChanges) {
  const uint32_t n = window->windowNumber();
  struct Step {
    double x, y;
    CursorKind expected;
    int requests;  // all requests so far
  } steps[] = {
      {10, 10, CursorKind::PointingHand, 1},
      {40, 30, CursorKind::PointingHand, 1},  // same kind: nothing sent
      {60, 10, CursorKind::OpenHand, 2},
      {120, 20, CursorKind::ResizeDiagonalDown, 3},
      {250, 50, CursorKind::Arrow, 4},        // no rectangle: the arrow
      {160, 80, CursorKind::Arrow, 4},
      {20, 20, CursorKind::PointingHand, 5},
  };
  for (const Step& s : steps) {
    hover(s.x, s.y);
    EXPECT_EQ(server.windowCursor(n), s.expected) << s.x << "," << s.y;
    EXPECT_EQ(server.cursorRequests(), s.requests) << s.x << "," << s.y;
  }
}

TEST_F(PointerFeedbackTest, NoTooltipStaysOrComesOnceThePointerLeftTheWindow) {
  // Shown, then the pointer crosses onto a window above ours: the last point
  // the window saw is still on the tipped view.
  hover(250, 60);
  loop.advance(1.1);
  ASSERT_NE(shown(), nullptr);
  presenter.pointerLeft(window->windowNumber());
  EXPECT_EQ(shown(), nullptr);
  // Pending when the pointer leaves: it never comes.
  hover(260, 60);
  hover(250, 60);
  EXPECT_TRUE(window->toolTipPending() || shown() != nullptr);
  presenter.pointerLeft(window->windowNumber());
  EXPECT_FALSE(window->toolTipPending());
  loop.advance(2);
  EXPECT_EQ(shown(), nullptr);
  // Closing the window takes its tooltip too.
  hover(250, 60);
  loop.advance(1.1);
  ASSERT_NE(shown(), nullptr);
  window->orderOut();
  EXPECT_EQ(shown(), nullptr);
}

TEST_F(PointerFeedbackTest, TheTooltipPanelAppearsBelowThePointerAfterTheDelay) {
  hover(250, 60);  // screen (350, 160)
  loop.advance(0.9);
  EXPECT_EQ(shown(), nullptr);
  loop.advance(0.2);
  ToolTipPanel* panel = shown();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->text(), "Resets at 17:00");
  EXPECT_EQ(app.toolTips().sourceWindow(), window->windowNumber());
  Rect f = panel->frame();
  EXPECT_DOUBLE_EQ(f.minX(), 350);
  EXPECT_DOUBLE_EQ(f.maxY(), 160 - ToolTipPlacement::kBelowPointer);
  // Click-through, above menus, never key: the pointer still reaches the window under it.
  EXPECT_TRUE(panel->ignoresMouseEvents());
  EXPECT_GT(panel->level(), windowlevel::kPopUpMenu);
  EXPECT_EQ(presenter.windowAt({f.midX(), f.midY()}), window.get());
  EXPECT_FALSE(window->isKeyWindow() && panel->isKeyWindow());
  // Moving within the view keeps it; leaving the view puts it away.
  hover(280, 40);
  EXPECT_NE(shown(), nullptr);
  hover(350, 40);
  EXPECT_EQ(shown(), nullptr);
  EXPECT_FALSE(window->toolTipPending());
}

TEST_F(PointerFeedbackTest, PressScrollAndOrderingOutPutItAway) {
  struct Case {
    const char* name;
    std::function<void()> act;
    bool comesBackOnMove;  // moving within the same view shows it again after the delay
  } cases[] = {
      {"press", [this] { presenter.click({360, 150}); }, false},
      {"scroll", [this] { presenter.scroll({360, 150}, 0, -3); }, false},
      {"key", [this] { app.sendEvent(*window, Event::key(EventType::KeyDown, 0x00, "a")); }, false},
      {"order out", [this] { window->orderOut(); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    window->orderFront();
    hover(350, 30);  // away, so the next hover enters afresh
    hover(260, 50);
    loop.advance(1.1);
    ASSERT_NE(shown(), nullptr);
    c.act();
    EXPECT_EQ(shown(), nullptr);
    if (!window->isOrderedIn()) continue;
    hover(265, 55);
    loop.advance(2);
    EXPECT_EQ(shown() != nullptr, c.comesBackOnMove);
    // Leaving and coming back shows it again.
    hover(350, 30);
    hover(260, 50);
    loop.advance(1.1);
    EXPECT_NE(shown(), nullptr);
  }
}

TEST_F(PointerFeedbackTest, AViewLeavingTheWindowTakesItsTooltipAlong) {
  hover(250, 60);
  loop.advance(1.1);
  ASSERT_NE(shown(), nullptr);
  tipped->removeFromSuperview();
  EXPECT_EQ(shown(), nullptr);
  // Pending, not yet shown: the timer finds nothing to show.
  window->contentView()->addSubview(tipped);
  hover(350, 60);
  hover(250, 60);
  tipped->removeFromSuperview();
  loop.advance(2);
  EXPECT_EQ(shown(), nullptr);
}

TEST_F(PointerFeedbackTest, NoTimerRunsWhileNothingWithATooltipIsHovered) {
  loop.runUntilIdle();
  const std::size_t timers = loop.activeTimers();
  hover(10, 10);
  hover(120, 20);
  EXPECT_FALSE(window->toolTipPending());
  EXPECT_EQ(loop.activeTimers(), timers);
  hover(250, 50);
  EXPECT_TRUE(window->toolTipPending());
  hover(350, 50);  // left before the delay: the timer goes with it
  EXPECT_FALSE(window->toolTipPending());
  EXPECT_EQ(loop.activeTimers(), timers);
  loop.advance(5);
  EXPECT_EQ(shown(), nullptr);
}

TEST_F(PointerFeedbackTest, ALongTooltipWrapsAtTheMaximumWidth) {
  tipped->setToolTip("The session window resets at 17:00 today, and the weekly window on Monday at nine in the "
                     "morning; both are shown as a share of the plan's allowance.");
  hover(250, 60);
  loop.advance(1.1);
  ToolTipPanel* panel = shown();
  ASSERT_NE(panel, nullptr);
  EXPECT_LE(panel->frame().size.width, ToolTipPanel::kMaxWidth);
  EXPECT_GT(panel->frame().size.height, 3 * ToolTipPanel::kFontSize);  // more than one line
  Image img = presenter.renderWindow(*panel);
  ASSERT_FALSE(img.isEmpty());
  // The plate is filled in its middle and clear outside its rounded corner.
  Rgba8 middle = wintest::probe(img, {panel->frame().size.width / 2, 2});
  EXPECT_GT(middle.a, 200);
  EXPECT_LT(wintest::probe(img, {0.5, 0.5}).a, 100);
}

TEST(ToolTipPlacementTest, BelowThePointerKeptOnTheScreen) {
  const Rect screen = Rect::make(0, 0, 1000, 800);
  const Size size{200, 30};
  const double below = ToolTipPlacement::kBelowPointer, above = ToolTipPlacement::kAbovePointer;
  struct Case {
    const char* name;
    Point pointer;
    Size size;
    Rect expected;
  } cases[] = {
      {"middle", {400, 400}, size, Rect::make(400, 400 - below - 30, 200, 30)},
      {"near the bottom: above", {400, 40}, size, Rect::make(400, 40 + above, 200, 30)},
      {"near the right edge: slid left", {950, 400}, size, Rect::make(800, 400 - below - 30, 200, 30)},
      {"corner", {990, 10}, size, Rect::make(800, 10 + above, 200, 30)},
      {"left of the screen", {-50, 400}, size, Rect::make(0, 400 - below - 30, 200, 30)},
      {"wider than the screen: left edge kept", {500, 400}, {1200, 30}, Rect::make(0, 400 - below - 30, 1200, 30)},
      {"near the top", {400, 799}, size, Rect::make(400, 799 - below - 30, 200, 30)},
  };
  for (const Case& c : cases) {
    Rect got = toolTipFrame(c.pointer, c.size, screen);
    EXPECT_EQ(got, c.expected) << c.name;
  }
  // A screen that does not start at the origin.
  Rect second = toolTipFrame({1990, 5}, size, Rect::make(1000, 0, 1000, 800));
  EXPECT_EQ(second, Rect::make(1800, 5 + above, 200, 30));
}

}  // namespace
}  // namespace gp
