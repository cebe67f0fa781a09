// A titled window's close and minimise buttons: on the side and in the
// order the desktop's decoration layout gives, laid out again when it
// changes, a button the layout leaves out (or a desktop that cannot
// minimise) hidden, and each press doing its job wherever the button sits.
#include <gtest/gtest.h>

#include "platform/ui/TitlebarView.h"
#include "platform/ui/WindowFrameView.h"
#include "tests/ui/WindowTestSupport.h"

namespace gp::wintest {
namespace {

TEST(WindowButtonLayout, TheDecorationLayoutNamesSidesAndOrder) {
  using B = WindowButton;
  struct Case {
    const char* layout;
    std::vector<B> left, right;
  } cases[] = {
      {"menu:minimize,maximize,close", {}, {B::Minimize, B::Close}},
      {"close,minimize,maximize:", {B::Close, B::Minimize}, {}},
      {"appmenu:close", {}, {B::Close}},  // a desktop that shows close alone
      {"close:minimize", {B::Close}, {B::Minimize}},
      {" close , minimize :menu", {B::Close, B::Minimize}, {}},
      {"close,minimize", {B::Close, B::Minimize}, {}},  // no colon: all on the left
      {"close,close:close", {B::Close}, {}},                // each button once
      {"menu:", {}, {B::Minimize, B::Close}},            // none of ours: the standard
      {"", {}, {B::Minimize, B::Close}},
  };
  for (const Case& c : cases) {
    const WindowButtonLayout l = WindowButtonLayout::fromDecorationLayout(c.layout);
    EXPECT_EQ(l.left, c.left) << c.layout;
    EXPECT_EQ(l.right, c.right) << c.layout;
  }
  EXPECT_EQ(WindowButtonLayout::standard().right, (std::vector<B>{B::Minimize, B::Close}));
}

class TitlebarButtonsTest : public WindowFixture {
 protected:
  void SetUp() override {
    window = titled(Rect::make(200, 200, 400, 300));
    window->orderFront();
    loop.runUntilIdle();
  }
  TitlebarView& bar() { return *window->frameView().titlebarView(); }
  // A button's frame within the title bar, which is as wide as the window.
  Rect frameOf(TitlebarButton* b) { return b->frame(); }
  void layOut(std::string_view layout) {
    app.setWindowButtonLayout(WindowButtonLayout::fromDecorationLayout(layout));
    window->frameView().layoutSubtreeIfNeeded();
  }

  std::unique_ptr<Window> window;
};

TEST_F(TitlebarButtonsTest, ButtonsFollowTheLayoutAndItsChanges) {
  window->frameView().layoutSubtreeIfNeeded();
  TitlebarButton* close = bar().closeButton();
  TitlebarButton* mini = bar().minimizeButton();
  ASSERT_TRUE(close && mini);
  const double width = bar().bounds().size.width;
  // The standard: both on the right, close at the edge.
  EXPECT_GT(frameOf(mini).minX(), width / 2);
  EXPECT_GT(frameOf(close).minX(), frameOf(mini).maxX());
  EXPECT_GT(frameOf(close).maxX(), width - 12);

  layOut("close,minimize:");
  EXPECT_LT(frameOf(close).maxX(), width / 2);
  EXPECT_LT(frameOf(close).maxX(), frameOf(mini).minX());
  EXPECT_LT(frameOf(close).minX(), 12);
  EXPECT_FALSE(close->isHidden() || mini->isHidden());

  layOut("appmenu:close");
  EXPECT_TRUE(mini->isHidden());
  EXPECT_FALSE(close->isHidden());
  EXPECT_GT(frameOf(close).maxX(), width - 12);

  // A desktop that cannot minimise our windows: no minimise button, whatever
  // its layout names, until it can again.
  layOut("close,minimize:");
  app.setWindowsCanMinimize(false);
  window->frameView().layoutSubtreeIfNeeded();
  EXPECT_TRUE(mini->isHidden());
  EXPECT_FALSE(close->isHidden());
  EXPECT_LT(frameOf(close).minX(), 12);
  layOut(":minimize,close");
  EXPECT_TRUE(mini->isHidden());
  app.setWindowsCanMinimize(true);
  window->frameView().layoutSubtreeIfNeeded();
  EXPECT_FALSE(mini->isHidden());
  EXPECT_LT(frameOf(mini).maxX(), frameOf(close).minX());
}

TEST_F(TitlebarButtonsTest, EachButtonDoesItsJobOnEitherSide) {
  for (const char* layout : {":minimize,close", "close,minimize:"}) {
    SCOPED_TRACE(layout);
    layOut(layout);
    window->orderFront();
    loop.runUntilIdle();
    auto centre = [&](TitlebarButton* b) { return b->convertRectToScreen(b->bounds()).center(); };
    presenter.click(centre(bar().minimizeButton()));
    loop.runUntilIdle();
    EXPECT_TRUE(window->isMinimized());
    window->unminimize();
    loop.runUntilIdle();
    presenter.click(centre(bar().closeButton()));
    loop.runUntilIdle();
    EXPECT_FALSE(window->isVisible());
  }
}

}  // namespace
}  // namespace gp::wintest
