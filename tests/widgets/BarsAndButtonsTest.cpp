// The hidden-projects bar as a view, the small buttons and the tab bar,
// read from the layer tree after the display cycle ran.
#include <gtest/gtest.h>

#include "app/settings/Theme.h"
#include "app/widgets/BottomTabBar.h"
#include "app/widgets/DiscButton.h"
#include "app/widgets/GlassButton.h"
#include "app/widgets/HiddenBar.h"
#include "app/widgets/SegmentedPill.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/SystemColors.h"
#include "platform/ui/ViewHost.h"
#include "WidgetFixture.h"

namespace gp {
namespace {

using St = SessionStatus;

using BarsAndButtonsTest = test::WidgetFixture;
using test::firstSubview;
using test::layerNamed;
using test::texts;

// One button serves two roles here. After update(3) a click calls onOpenHidden; after showUndo the
// same button reads Undo and a click calls onUndo with the project's path, then the bar goes back
// to the count.
TEST_F(BarsAndButtonsTest, HiddenBarShowsCountsAndUndoesThroughItsButton) {
  auto bar = std::make_shared<HiddenBar>(ctx);
  int heightChanges = 0, opened = 0;
  std::vector<std::string> undone;
  bar->onHeightChange = [&] { ++heightChanges; };
  bar->onOpenHidden = [&] { ++opened; };
  bar->onUndo = [&](const std::string& cwd) { undone.push_back(cwd); };
  show(bar, Size{300, 30});
  EXPECT_TRUE(bar->isHidden());
  // A bar with nothing to show asks for no height, so a layout that honours the intrinsic size
  // leaves no gap for it. It asks for 30 once a count arrives.
  EXPECT_EQ(bar->intrinsicContentSize().height, 0);
  // The reference is taken before the first update and used to the end of the test, so the bar has
  // to retitle this button. Building a new one for Undo would leave the reference dangling.
  Button& button = *firstSubview<Button>(*bar);

  bar->update(3);
  settle();
  EXPECT_FALSE(bar->isHidden());
  EXPECT_EQ(bar->intrinsicContentSize().height, 30);
  EXPECT_EQ(texts(*bar->layer()), (std::vector<std::string>{"3 hidden", "Restore"}));
  ASSERT_TRUE(button.titleLayer().attributedString);
  EXPECT_EQ(button.titleLayer().attributedString->runs()[0].style.color, settings.currentTheme().status.working.light);
  // Going from height 0 to 30 is one change. The callback is about height, not about new text.
  EXPECT_EQ(heightChanges, 1);
  button.performClick();
  EXPECT_EQ(opened, 1);

  bar->showUndo("web", "/src/web", true);
  settle();
  EXPECT_EQ(texts(*bar->layer()),
            (std::vector<std::string>{"Hidden \"web\" · Restore in Settings › Hidden", "Undo"}));
  // The callback gets the path "/src/web", not the display name "web" that the message shows.
  button.performClick();
  EXPECT_EQ(undone, std::vector<std::string>{"/src/web"});
  settle();
  // No second update(3) was made, so the bar must keep its count while the undo message stands in
  // front of it.
  EXPECT_EQ(texts(*bar->layer())[0], "3 hidden");
  // Still 1: swapping the count for the undo message and back keeps the height at 30.
  EXPECT_EQ(heightChanges, 1);

  EXPECT_EQ(layerNamed(*bar, "pill")->frame(), Rect::make(0, 0, 300, 30));
  // The button ends 8 points before the bar's right edge: 300 - 8 = 292.
  EXPECT_EQ(button.frame().maxX(), 292);
  // Called by hand to rebuild the cursor rects from the button's present frame, which depends on
  // the title it now carries.
  bar->resetCursorRects();
  EXPECT_EQ(bar->cursorRects().at(0).rect, button.frame());
  // The pill and the button's accent follow the appearance.
  bar->setAppearance(Appearance::Dark);
  settle();
  EXPECT_EQ(layerNamed(*bar, "pill")->backgroundColor, settings.currentTheme().palette.cardFill.dark);
  EXPECT_EQ(button.titleLayer().attributedString->runs()[0].style.color, settings.currentTheme().status.working.dark);
  // Dropping to zero hides the bar within the call, before any settle, and the way from 30 back to
  // 0 is the second height change.
  bar->update(0);
  EXPECT_TRUE(bar->isHidden());
  EXPECT_EQ(heightChanges, 2);
}

// Redraws are detected by comparing the chevron layer's contents: the same contents mean that
// nothing was drawn again, different contents mean a new drawing.
TEST_F(BarsAndButtonsTest, DiscButtonRedrawsOnlyOnChangeAndLightsOnHover) {
  auto disc = std::make_shared<DiscButton>(ctx);
  ViewHost& host = show(disc);
  const auto chevron = layerNamed(*disc, "chevron");
  const auto drawn = chevron->contents;
  ASSERT_TRUE(drawn);
  // This repeats the state the new disc is already in, so the drawing must survive the call and
  // the display cycle after it.
  disc->configure(false);
  settle();
  EXPECT_EQ(chevron->contents, drawn);
  disc->configure(true);
  settle();
  EXPECT_NE(chevron->contents, drawn);
  EXPECT_EQ(layerNamed(*disc, "disc")->backgroundColor, settings.currentTheme().palette.cardFill.light);
  // Hover is driven by calling the handler directly with an empty event, so no pointer position
  // plays a part.
  disc->mouseEntered(Event{});
  settle();
  EXPECT_EQ(layerNamed(*disc, "disc")->backgroundColor, settings.currentTheme().palette.cardFillHover.light);
  EXPECT_EQ(layerNamed(*disc, "disc")->borderColor, settings.currentTheme().palette.hairlineHover.light);
  EXPECT_EQ(test::viewNamed(*disc, "chevron")->frame(), Rect::make(6, 6, 13, 13));
  // In a window of another scale, the chevron is drawn at that scale.
  host.setBackingScale(3);
  settle();
  // Both scales are checked because the layer's own scale could change while an image drawn for
  // the old scale stayed in place.
  EXPECT_EQ(chevron->contentsScale, 3);
  EXPECT_EQ(chevron->contents->scale(), 3);
}

TEST_F(BarsAndButtonsTest, GlassButtonsActWithOrWithoutASymbolAndJoinInAPill) {
  int clicks = 0;
  auto known = std::make_shared<GlassButton>(ctx, "pin", [&](Control&) { ++clicks; });
  // A symbol name that can't be found leaves the icon layer in place without contents. The button
  // must still be built, styled and clickable.
  auto unknown = std::make_shared<GlassButton>(ctx, "no.such.symbol", [&](Control&) { ++clicks; });
  show(known);
  show(unknown);
  const auto icon = layerNamed(*known, "icon");
  EXPECT_TRUE(icon->contents);
  EXPECT_FALSE(layerNamed(*unknown, "icon")->contents);
  unknown->performClick();
  known->performClick();
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(unknown->layer()->cornerRadius, 9);
  EXPECT_EQ(unknown->layer()->backgroundColor, settings.currentTheme().palette.cardFill.light);
  // Kept to show that hovering replaces the image itself: the tint is part of the drawn contents.
  const auto idleIcon = icon->contents;
  known->mouseEntered(Event{});
  settle();
  EXPECT_NE(icon->contents, idleIcon);  // tinted in the label colour
  // The animation is read while it is still attached. The layer's backgroundColor already holds
  // the hover colour at that point, as the last check here shows.
  const auto* glass = known->layer()->animation("backgroundColor");
  ASSERT_TRUE(glass);
  EXPECT_EQ(glass->duration, 0.15);
  EXPECT_EQ(known->layer()->backgroundColor, settings.currentTheme().palette.cardFillHover.light);

  // Adds a bool per direct sublayer, so n is the number of those named "divider".
  auto countDividers = [](const View& pill) {
    int n = 0;
    for (const auto& l : pill.layer()->sublayers()) n += l->name == "divider";
    return n;
  };
  // Dividers stand between neighbours: one button gives none, three buttons give two.
  SegmentedPill one(ctx, {known});
  EXPECT_EQ(countDividers(one), 0);
  SegmentedPill three(ctx, {std::make_shared<GlassButton>(ctx, "pin", nullptr),
                            std::make_shared<GlassButton>(ctx, "xmark", nullptr),
                            std::make_shared<GlassButton>(ctx, "plus", nullptr)});
  EXPECT_EQ(countDividers(three), 2);
  EXPECT_EQ(three.intrinsicContentSize(), (Size{104, 28}));
}

// A key press and a click report through onSelect, while select() changes the tab silently. The
// list of reported indices tells the two apart.
TEST_F(BarsAndButtonsTest, TabBarSelectsByClickKeyAndCall) {
  auto bar = std::make_shared<BottomTabBar>(ctx);
  ViewHost& host = show(bar, Size{480, 44});
  std::vector<int> selected;
  bar->onSelect = [&](int i) { selected.push_back(i); };
  // Reads the state of the whole row, so a check also fails when the previous tab was left on.
  auto on = [&] {
    std::vector<bool> out;
    for (const auto& b : bar->buttons()) out.push_back(b->isOn());
    return out;
  };
  EXPECT_EQ(on(), (std::vector<bool>{true, false, false, false}));
  EXPECT_EQ(texts(*bar->layer()), (std::vector<std::string>{"Sessions", "Stats", "Recent", "Settings"}));
  EXPECT_EQ(test::viewNamed(*bar, "border")->frame(), Rect::make(0, 0, 480, 1));  // along the top

  // The digit counts from 1 and the index from 0, so Option with "3" selects and reports index 2.
  host.sendEvent(Event::key(EventType::KeyDown, 20, "3", modifier::kOption));
  EXPECT_EQ(on(), (std::vector<bool>{false, false, true, false}));
  EXPECT_EQ(selected, std::vector<int>{2});

  bar->select(1);
  EXPECT_EQ(on(), (std::vector<bool>{false, true, false, false}));
  // Still the one entry from the key press: a selection made in code isn't reported back to the
  // caller.
  EXPECT_EQ(selected.size(), 1u);
  // Index 7 is past the four tabs. It is neither clamped nor ignored: every tab goes off.
  bar->select(7);
  EXPECT_EQ(on(), (std::vector<bool>{false, false, false, false}));

  // A click on a tab's label reaches the tab.
  const auto& stats = bar->buttons()[3];
  // Index 3 is the fourth tab, the one titled "Settings" in the texts above.
  const Label& label = *firstSubview<Label>(*stats);
  // A null target view asks for the point in the coordinates that the host's mouse events use, so
  // it can go into both events below.
  const Point labelCentre = label.convertPointTo(label.bounds().center(), nullptr);
  // hitTest takes its point in the superview's coordinates, hence the extra conversion. The answer
  // must be the tab and not the label on top of it, or the label would swallow the click.
  EXPECT_EQ(bar->hitTest(bar->convertToSuperview(bar->convertPointFrom(labelCentre, nullptr))), stats.get());
  host.sendEvent(Event::mouse(EventType::LeftMouseDown, labelCentre));
  host.sendEvent(Event::mouse(EventType::LeftMouseUp, labelCentre));
  // Indices 1 and 7 are absent because they were set by calls.
  EXPECT_EQ(selected, (std::vector<int>{2, 3}));
  EXPECT_TRUE(stats->isOn());
}

TEST_F(BarsAndButtonsTest, TabColoursFollowStateAndUserAccentAtTheNextRestyle) {
  auto iconOnly = std::make_shared<TabItemButton>(ctx, "gearshape", "", 0);
  EXPECT_TRUE(firstSubview<Label>(*iconOnly)->isHidden());
  // With an empty title the hidden label adds no width: what remains is the symbol plus 16 points.
  EXPECT_EQ(iconOnly->intrinsicContentSize().width, firstSubview<SymbolView>(*iconOnly)->intrinsicContentSize().width + 16);
  auto tab = std::make_shared<TabItemButton>(ctx, "gearshape", "Settings", 0);
  show(tab);
  const Label& label = *firstSubview<Label>(*tab);
  auto textColor = [&] { return label.textLayer().foregroundColor; };
  tab->setOn(true);
  settle();
  EXPECT_EQ(textColor(), settings.currentTheme().status.working.light);
  EXPECT_EQ(tab->layer()->backgroundColor, settings.currentTheme().status.working.light.withAlpha(0.14));
  // Changing the setting alone doesn't restyle the tab, even after a display cycle. It keeps the
  // old accent until its own state changes.
  settings.setUserColor(Color::rgb(0.5, 0, 0.5), St::working);
  settle();
  EXPECT_EQ(textColor(), settings.currentTheme().status.working.light);  // not yet
  // The warning forces a restyle. Orange takes the text over from the accent, so the new user
  // colour can be seen only in the background wash, at 0.14 alpha.
  tab->setWarn(true);
  settle();
  EXPECT_EQ(textColor(), colors::kOrange.light);
  EXPECT_EQ(tab->layer()->backgroundColor, settings.userColor(St::working)->withAlpha(0.14));

  auto hover = std::make_shared<TabItemButton>(ctx, "display", "Sessions", 1);
  show(hover);
  // Appearance and hover are both set before one settle, so the styling must combine them: dark
  // variants of the hover colours on a tab that isn't selected.
  hover->setAppearance(Appearance::Dark);
  hover->mouseEntered(Event{});
  settle();
  EXPECT_EQ(hover->layer()->backgroundColor, settings.currentTheme().palette.cardFill.dark);
  EXPECT_EQ(firstSubview<Label>(*hover)->textLayer().foregroundColor, colors::kLabel.dark);
}

}  // namespace
}  // namespace gp
