// The overview grid of the Stats page: its cards are as tall as their text
// needs, in English and in Chinese, with as much room under the last line
// as above the first.
#include <gtest/gtest.h>

#include "app/settings/Theme.h"
#include "app/statswindow/StatsPage.h"
#include "tests/widgets/WidgetFixture.h"

namespace gp {
namespace {

class StatsPageTest : public test::WidgetFixture {};

TEST_F(StatsPageTest, TheOverviewCardsKeepRoomUnderTheirLastLine) {
  for (const char* language : {"en-US", "zh-CN"}) {
    SCOPED_TRACE(language);
    preferred = {language};
    auto page = std::make_shared<StatsPage>(ctx, Calendar("UTC0"));
    for (OverviewCard* card : {&page->runsCard(), &page->doneCard(), &page->timeCard(), &page->costCard()})
      card->configure("12h 30m", DeltaLine{3, "vs yesterday"});
    show(page, Size{640, 900});
    settle();
    double height = 0;
    for (OverviewCard* card : {&page->runsCard(), &page->doneCard(), &page->timeCard(), &page->costCard()}) {
      View* caption = test::viewNamed(*card, "caption");
      View* sub = test::viewNamed(*card, "sub");
      ASSERT_TRUE(caption && sub);
      const double above = caption->frame().minY();
      const double below = card->bounds().size.height - sub->frame().maxY();
      EXPECT_GE(below, above - 1e-9) << "room below " << below << ", above " << above;
      EXPECT_GE(card->bounds().size.height, (StatsPage::kMinGridHeight - Theme::gap) / 2);
      if (height == 0) height = card->bounds().size.height;
      EXPECT_EQ(card->bounds().size.height, height) << "one height for the grid";
    }
  }
}

}  // namespace
}  // namespace gp
