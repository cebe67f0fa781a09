// The hidden-projects bar as a view, the small buttons and the tab bar.
#include <gtest/gtest.h>

#include "app/settings/Theme.h"
#include "app/widgets/BottomTabBar.h"
#include "app/widgets/DiscButton.h"
#include "app/widgets/GlassButton.h"
#include "app/widgets/HiddenBar.h"
#include "app/widgets/SegmentedPill.h"
#include "platform/ui/SystemColors.h"
#include "platform/ui/ViewHost.h"
#include "WidgetFixture.h"

namespace gp {
namespace {

using BarsAndButtonsTest = test::WidgetFixture;

TEST_F(BarsAndButtonsTest, HiddenBarShowsCountsAndUndoesThroughItsButton) {
  auto bar = std::make_shared<HiddenBar>(ctx);
  int heightChanges = 0, opened = 0;
  std::vector<std::string> undone;
  bar->onHeightChange = [&] { ++heightChanges; };
  bar->onOpenHidden = [&] { ++opened; };
  bar->onUndo = [&](const std::string& cwd) { undone.push_back(cwd); };
  EXPECT_TRUE(bar->isHidden());
  EXPECT_EQ(bar->intrinsicContentSize().height, 0);

  bar->update(3);
  EXPECT_FALSE(bar->isHidden());
  EXPECT_EQ(bar->intrinsicContentSize().height, 30);
  EXPECT_EQ(bar->label().text(), "3 hidden");
  ASSERT_TRUE(bar->button().attributedTitle());
  EXPECT_EQ(bar->button().attributedTitle()->text(), "Restore");
  EXPECT_EQ(bar->button().attributedTitle()->runs()[0].style.color,
            settings.currentTheme().status.working.light);
  EXPECT_EQ(heightChanges, 1);
  const_cast<Button&>(bar->button()).performClick();
  EXPECT_EQ(opened, 1);

  bar->showUndo("web", "/src/web", true);
  EXPECT_EQ(bar->label().text(), "Hidden \"web\" · Restore in Settings › Hidden");
  const_cast<Button&>(bar->button()).performClick();
  EXPECT_EQ(undone, std::vector<std::string>{"/src/web"});
  EXPECT_EQ(bar->label().text(), "3 hidden");
  EXPECT_EQ(heightChanges, 1);

  bar->setFrameSize({300, 30});
  bar->layoutSubtreeIfNeeded();
  EXPECT_EQ(bar->pill()->frame(), Rect::make(0, 0, 300, 30));
  EXPECT_EQ(bar->button().frame().maxX(), 292);
  bar->resetCursorRects();
  EXPECT_EQ(bar->cursorRects().at(0).rect, bar->button().frame());
  bar->update(0);
  EXPECT_TRUE(bar->isHidden());
  EXPECT_EQ(heightChanges, 2);
}

TEST_F(BarsAndButtonsTest, DiscButtonRedrawsOnlyOnChangeAndLightsOnHover) {
  auto disc = std::make_shared<DiscButton>(ctx);
  const int draws = disc->chevronDraws();
  disc->configure(false);
  EXPECT_EQ(disc->chevronDraws(), draws);
  disc->configure(true);
  EXPECT_EQ(disc->chevronDraws(), draws + 1);
  EXPECT_EQ(disc->disc()->backgroundColor, settings.currentTheme().palette.cardFill.light);
  disc->mouseEntered(Event{});
  EXPECT_TRUE(disc->hovering());
  EXPECT_EQ(disc->disc()->backgroundColor, settings.currentTheme().palette.cardFillHover.light);
  EXPECT_EQ(disc->disc()->borderColor, settings.currentTheme().palette.hairlineHover.light);
  disc->layoutSubtreeIfNeeded();
  EXPECT_EQ(disc->chevron()->frame(), Rect::make(6, 6, 13, 13));
  // Moved to a window of another scale, the chevron is drawn at that scale.
  ViewHost host(ViewHostServices{&loop, nullptr, &loop.mediaClock()});
  host.setBackingScale(3);
  host.setRootView(disc);
  EXPECT_EQ(disc->chevron()->contentsScale, 3);
}

TEST_F(BarsAndButtonsTest, GlassButtonsActWithOrWithoutASymbolAndJoinInAPill) {
  int clicks = 0;
  auto known = std::make_shared<GlassButton>(ctx, "pin", [&](Control&) { ++clicks; });
  auto unknown = std::make_shared<GlassButton>(ctx, "no.such.symbol", [&](Control&) { ++clicks; });
  EXPECT_TRUE(known->iconLayer()->contents);
  EXPECT_FALSE(unknown->hasSymbol());
  EXPECT_FALSE(unknown->iconLayer()->contents);
  unknown->performClick();
  known->performClick();
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(unknown->layer()->cornerRadius, 9);
  EXPECT_EQ(unknown->layer()->backgroundColor, settings.currentTheme().palette.cardFill.light);
  known->mouseEntered(Event{});
  EXPECT_EQ(known->iconColor(), colors::kLabel);
  const auto* glass = known->layer()->animation("backgroundColor");
  ASSERT_TRUE(glass);
  EXPECT_EQ(glass->duration, 0.15);

  SegmentedPill one(ctx, {known});
  EXPECT_TRUE(one.dividers().empty());
  SegmentedPill three(ctx, {std::make_shared<GlassButton>(ctx, "pin", nullptr),
                            std::make_shared<GlassButton>(ctx, "xmark", nullptr),
                            std::make_shared<GlassButton>(ctx, "plus", nullptr)});
  EXPECT_EQ(three.dividers().size(), 2u);
  EXPECT_EQ(three.intrinsicContentSize(), (Size{104, 28}));
}

TEST_F(BarsAndButtonsTest, TabBarSelectsByClickKeyAndCall) {
  ViewHost host(ViewHostServices{&loop, nullptr, &loop.mediaClock()});
  auto bar = std::make_shared<BottomTabBar>(ctx);
  bar->setFrameSize({480, 44});
  host.setContentSize({480, 44});
  host.setRootView(bar);
  host.updateIfNeeded();
  std::vector<int> selected;
  bar->onSelect = [&](int i) { selected.push_back(i); };
  auto on = [&] {
    std::vector<bool> out;
    for (const auto& b : bar->buttons()) out.push_back(b->isOn());
    return out;
  };
  EXPECT_EQ(on(), (std::vector<bool>{true, false, false, false}));
  EXPECT_EQ(bar->buttons()[2]->label().text(), "Recent");

  host.sendEvent(Event::key(EventType::KeyDown, 20, "3", modifier::kCommand));
  EXPECT_EQ(on(), (std::vector<bool>{false, false, true, false}));
  EXPECT_EQ(selected, std::vector<int>{2});

  bar->select(1);
  EXPECT_EQ(on(), (std::vector<bool>{false, true, false, false}));
  EXPECT_EQ(selected.size(), 1u);
  bar->select(7);
  EXPECT_EQ(on(), (std::vector<bool>{false, false, false, false}));

  // A click on a tab's label reaches the tab.
  const auto& stats = bar->buttons()[3];
  const Point labelCentre = stats->label().convertPointTo(stats->label().bounds().center(), nullptr);
  EXPECT_EQ(bar->hitTest(bar->convertToSuperview(bar->convertPointFrom(labelCentre, nullptr))), stats.get());
  host.sendEvent(Event::mouse(EventType::LeftMouseDown, labelCentre));
  host.sendEvent(Event::mouse(EventType::LeftMouseUp, labelCentre));
  EXPECT_EQ(selected, (std::vector<int>{2, 3}));
  EXPECT_TRUE(stats->isOn());
}

TEST_F(BarsAndButtonsTest, TabColoursFollowStateAndUserAccentAtTheNextRestyle) {
  TabItemButton tab(ctx, "gearshape", "", 0);
  EXPECT_TRUE(tab.label().isHidden());  // icon only
  tab.setOn(true);
  EXPECT_EQ(tab.textColor(), settings.currentTheme().status.working.light);
  settings.setUserColor(Color::rgb(0.5, 0, 0.5), "working");
  EXPECT_EQ(tab.textColor(), settings.currentTheme().status.working.light);  // not yet
  tab.setWarn(true);
  EXPECT_EQ(tab.textColor(), colors::kOrange.light);
  EXPECT_EQ(tab.backgroundColor(), settings.userColor("working")->withAlpha(0.14));
  TabItemButton hover(ctx, "display", "Sessions", 1);
  hover.setAppearance(Appearance::Dark);
  hover.mouseEntered(Event{});
  EXPECT_EQ(hover.backgroundColor(), settings.currentTheme().palette.cardFill.dark);
  EXPECT_EQ(hover.textColor(), colors::kLabel.dark);
}

}  // namespace
}  // namespace gp
