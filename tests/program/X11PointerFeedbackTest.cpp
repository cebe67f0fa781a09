// Pointer feedback on a real display: the header's quota capsule, a card's
// accent rail and the popover's resize grip in an X window under a window
// manager, the pointer moved over them with XTEST; the cursor each sets on
// the window, and the tooltip window the capsule's reset time shows.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "app/shell/RailGrip.h"
#include "app/shell/ResizeGrip.h"
#include "app/widgets/QuotaCapsule.h"
#include "platform/ui/ToolTipController.h"
#include "platform/ui/ToolTipPanel.h"
#include "tests/program/X11WidgetDesktop.h"

namespace gp {
namespace {

class X11PointerFeedbackTest : public x11test::X11WidgetDesktop {
 protected:
  void SetUp() override {
    X11WidgetDesktop::SetUp();
    if (HasFatalFailure()) return;
    window = makeWindow(Rect::make(200, 200, 360, 120), windowstyle::kTitled | windowstyle::kClosable);
    auto content = std::make_shared<x11test::ProbeView>(Color::white(0.95));
    capsule = std::make_shared<QuotaCapsule>(*ctx, "clock.arrow.circlepath", "Session reset countdown");
    capsule->configure("Session", 42, std::string("3h 10m"), std::string("Resets at 17:00"));
    capsule->setClickable(true);
    capsule->setFrame(Rect::make(20, 60, capsule->intrinsicContentSize().width, QuotaCapsule::kHeight));
    content->addSubview(capsule);
    rail = std::make_shared<RailGrip>(*ctx);
    rail->setFrame(Rect::make(220, 40, 14, 40));
    content->addSubview(rail);
    grip = std::make_shared<ResizeGrip>();
    grip->setFrame(Rect::make(300, 10, ResizeGrip::kSize, ResizeGrip::kSize));
    content->addSubview(grip);
    window->setContentView(content);
    showWindow(*window);
    settle();
  }
  void TearDown() override {
    window.reset();
    capsule.reset();
    rail.reset();
    grip.reset();
    X11WidgetDesktop::TearDown();
  }
  std::pair<int, int> centreOf(const View& v) { return rootPixel(*window, v.convertPointTo(v.bounds().center(), nullptr)); }

  std::unique_ptr<Window> window;
  std::shared_ptr<QuotaCapsule> capsule;
  std::shared_ptr<RailGrip> rail;
  std::shared_ptr<ResizeGrip> grip;
};

TEST_F(X11PointerFeedbackTest, TheWindowTakesTheCursorOfTheViewUnderThePointer) {
  const uint32_t number = window->windowNumber();
  struct Stop {
    const char* name;
    std::pair<int, int> at;
    CursorKind cursor;
  } stops[] = {
      {"quota capsule", centreOf(*capsule), CursorKind::PointingHand},
      {"accent rail", centreOf(*rail), CursorKind::OpenHand},
      {"resize grip", centreOf(*grip), CursorKind::ResizeDiagonalDown},
      {"background", rootPixel(*window, {150, 20}), CursorKind::Arrow},
      {"quota capsule again", centreOf(*capsule), CursorKind::PointingHand},
  };
  for (const Stop& s : stops) {
    probe->moveTo(s.at.first, s.at.second);
    EXPECT_TRUE(pumpUntil([&] { return server().windowCursor(number) == s.cursor; }))
        << s.name << ": " << cursorName(server().windowCursor(number).value_or(CursorKind::Arrow));
  }
  // Moving within one view sends nothing more.
  settle();
  const uint64_t sent = server().cursorRequests();
  auto [x, y] = centreOf(*capsule);
  probe->moveTo(x + 2, y + 1);
  probe->moveTo(x + 4, y);
  settle();
  EXPECT_EQ(server().cursorRequests(), sent);
}

TEST_F(X11PointerFeedbackTest, RestingOnTheResetTimeMapsATooltipWindowBelowThePointer) {
  // The reset time is the capsule's last label: hover its middle.
  const View* reset = capsule->subviews().back().get();
  auto [x, y] = centreOf(*reset);
  probe->moveTo(x, y);
  ASSERT_TRUE(pumpUntil([&] { return app->toolTips().shownPanel() != nullptr; }, 4));
  ToolTipPanel* panel = app->toolTips().shownPanel();
  EXPECT_EQ(panel->text(), "Resets at 17:00");
  const uint32_t tip = panel->windowNumber();
  ASSERT_TRUE(pumpUntil([&] { return probe->viewable(tip); }));
  EXPECT_TRUE(probe->overrideRedirect(tip)) << "a tooltip is placed by us, never by the manager";
  auto frame = probe->frame(tip);
  ASSERT_TRUE(frame);
  EXPECT_GT(frame->y, y) << "below the pointer";
  EXPECT_LE(std::abs(frame->x - x), 1);
  // It takes no clicks and no focus: the capsule under the pointer stays key's.
  EXPECT_TRUE(window->isKeyWindow());
  // Leaving the capsule puts it away.
  auto [bx, by] = rootPixel(*window, {150, 20});
  probe->moveTo(bx, by);
  EXPECT_TRUE(pumpUntil([&] { return !probe->viewable(tip); }));
  EXPECT_EQ(app->toolTips().shownPanel(), nullptr);
}

}  // namespace
}  // namespace gp
