// Popovers: placement beside their anchor, following the content's size,
// and closing on presses outside them.
#include <gtest/gtest.h>

#include "platform/ui/Popover.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/StatusItem.h"
#include "platform/ui/ViewController.h"
#include "tests/ui/UiTestViews.h"
#include "tests/ui/WindowTestSupport.h"

namespace gp::wintest {
namespace {

// Checks where a popover goes, when it closes and what its content receives. Placement is first
// tried as a plain calculation from anchor, size and visible screen; the later tests show a real
// popover from a small anchor panel that the fixture puts on screen, and send presses at screen
// points through the presenter, running the loop before they look at the result. The controller
// supplies the view and its size, and the close callback adds to a counter, so a test can tell one
// close from two.
struct PlacementCase {
  const char* name;
  Rect anchor;
  Size size;
  RectEdge preferred;
  Rect expected;
  // The edge really used, which differs from the preferred one when the popover is flipped.
  RectEdge edge;
};

TEST(PopoverPlacementTest, BesideTheAnchorFlippedOrSlidToStayOnScreen) {
  const Rect visible = Rect::make(0, 0, 1440, 876);
  const PlacementCase cases[] = {
      {"below, centred", Rect::make(700, 875, 24, 1), {400, 300}, RectEdge::MinY, Rect::make(512, 575, 400, 300),
       RectEdge::MinY},
      {"above", Rect::make(700, 100, 40, 20), {200, 100}, RectEdge::MaxY, Rect::make(620, 120, 200, 100),
       RectEdge::MaxY},
      {"near the right edge: slid left", Rect::make(1420, 875, 24, 1), {400, 300}, RectEdge::MinY,
       Rect::make(1040, 575, 400, 300), RectEdge::MinY},
      {"near the left edge: slid right", Rect::make(0, 875, 24, 1), {400, 300}, RectEdge::MinY,
       Rect::make(0, 575, 400, 300), RectEdge::MinY},
      {"no room below: flipped above", Rect::make(700, 50, 40, 20), {200, 100}, RectEdge::MinY,
       Rect::make(620, 70, 200, 100), RectEdge::MaxY},
      {"room on neither side: stays below", Rect::make(700, 50, 40, 20), {200, 900}, RectEdge::MinY,
       Rect::make(620, -850, 200, 900), RectEdge::MinY},
      {"right of", Rect::make(100, 400, 20, 20), {100, 50}, RectEdge::MaxX, Rect::make(120, 385, 100, 50),
       RectEdge::MaxX},
      {"left of, flipped right", Rect::make(10, 400, 20, 20), {100, 50}, RectEdge::MinX,
       Rect::make(30, 385, 100, 50), RectEdge::MaxX},
  };
  for (const auto& c : cases) {
    RectEdge edge{};
    // In the first case the anchor's middle, 712, less half of 400 gives x 512, and 875 - 300
    // gives y 575. Below an anchor at y 50 a height of 100 would reach -50, so it flips to the
    // anchor's top at 70. A height of 900 fits on neither side (70 + 900 is past 876), so it stays
    // below, at -850.
    EXPECT_EQ(Popover::frameFor(c.anchor, c.size, c.preferred, visible, &edge), c.expected) << c.name;
    EXPECT_EQ(edge, c.edge) << c.name;
  }
}

class PopoverTest : public WindowFixture {
 protected:
  PopoverTest() {
    // The invisible anchor panel the shell places under the menu bar.
    anchor = std::make_unique<Panel>(app, Rect::make(700, 875, 24, 1),
                                     windowstyle::kBorderless | windowstyle::kNonactivatingPanel);
    anchor->setLevel(windowlevel::kStatusBar);
    anchor->setIgnoresMouseEvents(true);
    // One test deactivates the application between its cases, and the anchor must stay on screen
    // for the next show.
    anchor->setHidesOnDeactivate(false);
    anchor->orderFront();
    controller->setPreferredContentSize({400, 300});
    popover.setContentViewController(controller);
    popover.onDidClose = [this] { ++didClose; };
  }

  // Declared before the popover, so it is destroyed after it and the popover does not outlive the
  // window it was shown from.
  std::unique_ptr<Panel> anchor;
  std::shared_ptr<ViewController> controller = std::make_shared<ViewController>();
  Popover popover{app};
  int didClose = 0;
};

TEST_F(PopoverTest, ShowsBelowItsAnchorAboveTheAnchorWindowAndFollowsTheContentSize) {
  popover.setAnimates(false);
  popover.show(anchor->contentView()->bounds(), *anchor->contentView(), RectEdge::MinY);
  ASSERT_TRUE(popover.isShown());
  Window* w = popover.window();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->frame(), Rect::make(512, 575, 400, 300));
  EXPECT_EQ(w->frame().maxY(), anchor->frame().minY()) << "the top edge meets the anchor's bottom";
  EXPECT_EQ(onScreenOrder().front(), w->windowNumber()) << "stacked directly above the anchor";
  EXPECT_EQ(w->level(), windowlevel::kStatusBar);
  EXPECT_EQ(w->contentView(), &controller->view());

  // No new show() is needed, as the window on screen follows the controller's size. Its top stays
  // at 875, so the bottom goes to 875 - 500 = 375.
  controller->setPreferredContentSize({400, 500});
  EXPECT_EQ(w->frame(), Rect::make(512, 375, 400, 500)) << "a taller content grows downwards from the anchor";

  popover.close();
  EXPECT_FALSE(popover.isShown());
  EXPECT_FALSE(w->isVisible());
  EXPECT_EQ(didClose, 1);
  popover.close();
  EXPECT_EQ(didClose, 1) << "closing twice reports once";
}

TEST_F(PopoverTest, AnimatedShowFadesIn) {
  // Animation is on unless switched off, so the window begins fully transparent.
  popover.show(anchor->contentView()->bounds(), *anchor->contentView(), RectEdge::MinY);
  EXPECT_DOUBLE_EQ(popover.window()->alphaValue(), 0);
  // Goes just past the fade's length, so that its last step has run.
  loop.advance(Popover::kFadeDuration + 0.01);
  EXPECT_DOUBLE_EQ(popover.window()->alphaValue(), 1);
}

TEST_F(PopoverTest, TransientPopoverClosesOnPressesOutsideButNotInside) {
  popover.setBehavior(PopoverBehavior::Transient);
  popover.setAnimates(false);
  // Covers (100, 100), so the later press lands in a window that is not the application's own,
  // well clear of the popover, whose frame starts at x 512.
  uint32_t other = server.addForeignWindow(55, "Terminal", Rect::make(0, 0, 400, 300));
  (void)other;
  popover.show(anchor->contentView()->bounds(), *anchor->contentView(), RectEdge::MinY);

  presenter.click(popover.window()->frame().center());
  loop.runUntilIdle();
  EXPECT_TRUE(popover.isShown()) << "a press inside keeps it";

  presenter.click({100, 100});  // another application's window
  loop.runUntilIdle();
  EXPECT_FALSE(popover.isShown());
  EXPECT_EQ(didClose, 1);
}

TEST_F(PopoverTest, APressIntoThePopoverActsWhetherItIsKeyOrNot) {
  // What it shows takes no first mouse of its own, as most controls.
  auto content = std::make_shared<test::RecordingView>(Rect::make(0, 0, 400, 300));
  controller->setView(content);
  popover.setAnimates(false);
  // Ends at x 400 while the popover starts at 512, so even when it is ordered to the front it is
  // not in the way of the press.
  auto other = titled(Rect::make(100, 100, 300, 200));
  struct Case {
    const char* name;
    bool appActive;
    bool popoverKey;
  };
  const Case cases[] = {
      {"key in the active application", true, true},
      {"key in an inactive application", false, true},
      // The application became active as the press came in and its other
      // window took the key status first.
      {"another window key", true, false},
  };
  for (const Case& c : cases) {
    popover.show(anchor->contentView()->bounds(), *anchor->contentView(), RectEdge::MinY);
    other->orderFront();
    if (c.appActive) app.activate();
    (c.popoverKey ? static_cast<Window*>(popover.window()) : other.get())->makeKeyWindow();
    // Drops whatever showing the popover and changing the key window may have recorded, leaving
    // just the press.
    content->log.clear();
    presenter.click(popover.window()->frame().center());
    loop.runUntilIdle();
    EXPECT_EQ(content->log, (std::vector<std::string>{"down1", "up"})) << c.name;
    // The second case needs an inactive application, and nothing else undoes the first case's
    // activate().
    app.deactivate();
    popover.close();
  }
}

TEST_F(PopoverTest, ApplicationDefinedPopoverIgnoresOutsidePresses) {
  popover.setAnimates(false);
  // The behaviour is not set in this test, so it also holds the default to ignoring outside
  // presses.
  popover.show(anchor->contentView()->bounds(), *anchor->contentView(), RectEdge::MinY);
  presenter.click({100, 100});
  loop.runUntilIdle();
  EXPECT_TRUE(popover.isShown());
}

TEST_F(PopoverTest, StatusButtonThatTogglesOnReleaseClosesTheTransientPopover) {
  // The shell's pattern: the status item's action toggles the popover on
  // release; the outside press must not close it first and have the
  // release open it again.
  popover.setBehavior(PopoverBehavior::Transient);
  popover.setAnimates(false);
  auto item = app.statusBar().statusItem(StatusItem::kVariableLength);
  item->button()->setTitle("…");
  int toggles = 0;
  item->button()->setAction([&](StatusBarButton&) {
    ++toggles;
    if (popover.isShown())
      popover.performClose();
    else
      popover.show(anchor->contentView()->bounds(), *anchor->contentView(), RectEdge::MinY);
  });
  Point button = item->window().frame().center();
  presenter.click(button);
  loop.runUntilIdle();
  EXPECT_TRUE(popover.isShown());
  presenter.click(button);
  loop.runUntilIdle();
  EXPECT_FALSE(popover.isShown());
  // Two toggles and a single close together show that the second click closed the popover through
  // the button's action and not through the outside press.
  EXPECT_EQ(toggles, 2);
  EXPECT_EQ(didClose, 1);
}

}  // namespace
}  // namespace gp::wintest
