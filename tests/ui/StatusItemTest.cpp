// Status items: their place in the bar, and clicks that reach their action
// or open their menu.
#include <gtest/gtest.h>

#include "platform/graphics/Image.h"
#include "platform/ui/Menu.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/StatusItem.h"
#include "tests/ui/WindowTestSupport.h"

namespace gp::wintest {
namespace {

// Drives one variable-length status item through its button and checks where its window lies and
// which of action or menu a click sets off. A new item joins the bar before each test body, so
// tests that compare two items create the second themselves. Clicks come from the presenter at
// screen points, or from performClick without a pointer. Tests about actions call record() first,
// which logs the type of the event current at each action, so the log shows both how many actions
// ran and what caused them.
class StatusItemTest : public WindowFixture {
 protected:
  std::shared_ptr<StatusItem> item = app.statusBar().statusItem(StatusItem::kVariableLength);
  std::vector<EventType> sent;  // the current event's type at each action

  void record() {
    // The ASSERT leaves only this lambda, not the test; a missing event then adds nothing to the
    // log, and the reads of its type are never reached.
    item->button()->setAction([this](StatusBarButton&) {
      ASSERT_NE(app.currentEvent(), nullptr);
      sent.push_back(app.currentEvent()->type);
    });
  }
};

TEST_F(StatusItemTest, ItemsSitInTheBarFromTheRightAndFollowTheirTitle) {
  item->button()->setTitle("…");
  auto second = app.statusBar().statusItem(StatusItem::kSquareLength);
  double thickness = app.statusBar().thickness();
  EXPECT_EQ(thickness, 24);
  // These are copies, so they keep the old geometry after a title change; later checks read the
  // frames afresh.
  Rect f1 = item->window().frame(), f2 = second->window().frame();
  EXPECT_EQ(f1.maxX(), 1440 - StatusBar::kRightInset);
  // Screen y grows upwards: on a 900-point screen, a 24-point bar starts at 876.
  EXPECT_EQ(f1.minY(), 900 - thickness);
  EXPECT_EQ(f1.size.height, thickness);
  EXPECT_EQ(f2.maxX(), f1.minX() - StatusBar::kItemSpacing);
  EXPECT_EQ(f2.size.width, thickness);
  EXPECT_EQ(item->window().level(), windowlevel::kStatusBar);

  double narrow = f1.size.width;
  item->button()->setTitle("3 2 10");
  EXPECT_GT(item->window().frame().size.width, narrow) << "a variable-length item widens with its title";
  EXPECT_EQ(second->window().frame().maxX(), item->window().frame().minX() - StatusBar::kItemSpacing);

  // The bar does not keep an item alive: releasing the last outside pointer takes it out of the
  // list.
  second.reset();
  EXPECT_EQ(app.statusBar().items().size(), 1u);
}

TEST_F(StatusItemTest, ANewLookOfTheSameWidthMovesNothingAndAWiderOneMovesTheBar) {
  int placed = 0;
  app.statusBar().setPlacement([&](const StatusItem&, Size size, std::size_t) {
    ++placed;
    return Rect::make(100, 0, size.width, size.height);
  });
  item->button()->setImage(std::make_shared<Image>(40, 18));
  // Placements caused by the setup are discarded, so the count covers only the repeats, each a new
  // Image object of equal size.
  placed = 0;
  for (int step = 0; step < 3; ++step) item->button()->setImage(std::make_shared<Image>(40, 18));
  EXPECT_EQ(placed, 0) << "the pulse's pictures of an unchanged width lay the bar out again";
  item->button()->setImage(std::make_shared<Image>(90, 18));
  EXPECT_EQ(placed, 1);
  EXPECT_EQ(item->window().frame().size.width, item->width());
}

TEST_F(StatusItemTest, LeftAndRightClicksReachTheActionWithTheirEvent) {
  item->button()->setTitle("…");
  record();
  item->button()->sendActionOn(maskOf({EventType::LeftMouseUp, EventType::RightMouseUp}));
  // Taken after the title is set, because the title decides the width and so the centre.
  Point p = item->window().frame().center();

  presenter.click(p);
  presenter.click(p, MouseButton::Right);
  EXPECT_EQ(sent, (std::vector<EventType>{EventType::LeftMouseUp, EventType::RightMouseUp}));
  EXPECT_FALSE(app.isActive()) << "clicking the status item does not activate the application by itself";

  // Released outside the button: no action.
  presenter.mouseDown(p);
  presenter.mouseUp({p.x, p.y - 100});
  EXPECT_EQ(sent.size(), 2u);

  // Only the events it is told to send on.
  item->button()->sendActionOn(maskOf(EventType::LeftMouseUp));
  presenter.click(p, MouseButton::Right);
  EXPECT_EQ(sent.size(), 2u);
}

TEST_F(StatusItemTest, AnAttachedMenuOpensInsteadOfTheAction) {
  item->button()->setTitle("…");
  record();
  bool quit = false;
  auto menu = std::make_shared<Menu>();
  menu->addItem("Quit Glimmerpod", [&](MenuItem&) { quit = true; });
  item->setMenu(menu);
  // The choice is queued before the click, since the menu must open, be answered and run its item
  // before performClick returns.
  user.willChooseMenuItem("Quit Glimmerpod");

  item->button()->performClick();
  EXPECT_TRUE(quit);
  EXPECT_TRUE(sent.empty());
  ASSERT_EQ(user.menus.size(), 1u);
  EXPECT_EQ(user.menus[0].items, (std::vector<std::string>{"Quit Glimmerpod"}));

  // Detached again, a click sends the action.
  item->setMenu(nullptr);
  // The action set by record() outlasts the attached menu, and this click is its first entry.
  presenter.click(item->window().frame().center());
  EXPECT_EQ(sent.size(), 1u);
}

}  // namespace
}  // namespace gp::wintest
