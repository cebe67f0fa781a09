// Status items: their place in the bar, and clicks that reach their action
// or open their menu.
#include <gtest/gtest.h>

#include "platform/ui/Menu.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/StatusItem.h"
#include "tests/ui/WindowTestSupport.h"

namespace gp::wintest {
namespace {

class StatusItemTest : public WindowFixture {
 protected:
  std::shared_ptr<StatusItem> item = app.statusBar().statusItem(StatusItem::kVariableLength);
  std::vector<EventType> sent;  // the current event's type at each action

  void record() {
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
  Rect f1 = item->window().frame(), f2 = second->window().frame();
  EXPECT_EQ(f1.maxX(), 1440 - StatusBar::kRightInset);
  EXPECT_EQ(f1.minY(), 900 - thickness);
  EXPECT_EQ(f1.size.height, thickness);
  EXPECT_EQ(f2.maxX(), f1.minX() - StatusBar::kItemSpacing);
  EXPECT_EQ(f2.size.width, thickness);
  EXPECT_EQ(item->window().level(), windowlevel::kStatusBar);

  double narrow = f1.size.width;
  item->button()->setTitle("3 2 10");
  EXPECT_GT(item->window().frame().size.width, narrow) << "a variable-length item widens with its title";
  EXPECT_EQ(second->window().frame().maxX(), item->window().frame().minX() - StatusBar::kItemSpacing);

  second.reset();
  EXPECT_EQ(app.statusBar().items().size(), 1u);
}

TEST_F(StatusItemTest, LeftAndRightClicksReachTheActionWithTheirEvent) {
  item->button()->setTitle("…");
  record();
  item->button()->sendActionOn(maskOf({EventType::LeftMouseUp, EventType::RightMouseUp}));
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
  user.willChooseMenuItem("Quit Glimmerpod");

  item->button()->performClick();
  EXPECT_TRUE(quit);
  EXPECT_TRUE(sent.empty());
  ASSERT_EQ(user.menus.size(), 1u);
  EXPECT_EQ(user.menus[0].items, (std::vector<std::string>{"Quit Glimmerpod"}));

  // Detached again, a click sends the action.
  item->setMenu(nullptr);
  presenter.click(item->window().frame().center());
  EXPECT_EQ(sent.size(), 1u);
}

}  // namespace
}  // namespace gp::wintest
