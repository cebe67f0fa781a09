// The distribution list: ranked rows with their shares, colours, names and
// tips; the task list in pages of ten with its pager, driven by clicks.
#include "tests/statswindow/StatsFixture.h"

#include <algorithm>

#include "app/statswindow/DistributionList.h"
#include "app/statswindow/RankedEntries.h"
#include "app/statswindow/StatsColors.h"
#include "app/statswindow/TaskCards.h"
#include "platform/foundation/DateFormat.h"

namespace gp::test {
namespace {

// Checks the distribution list from its computed entries up to the drawn page. Some tests call
// rankedEntries, TaskPage::of or taskCardTexts directly and compare values; one puts a list alone
// in a window; others write an events log, open the whole pane over it and work it by scrolling,
// clicking or refreshing. Pane tests choose a range or mode after paneDidAppear and settle before
// they read the views. Rows and arrows are looked up by name again after a change, since the
// list's contents differ once it scrolls or turns a page.
class Distribution : public StatsFixture {
 protected:
  // Writes n finished tasks one minute apart from 00:10 UTC, so a higher number is newer and Task
  // n - 1 leads a newest-first list. A shorter log is an exact prefix of a longer one, which the
  // refresh test relies on. The date is fixed, so n must stay small enough for the times to remain
  // within that day.
  std::string tasksLog(int n) {
    std::string log;
    for (int i = 0; i < n; ++i) {
      log += "{\"ts\":" + std::to_string(static_cast<long long>(kToday) + 600 + i * 60) +
             ",\"date\":\"2026-03-11\",\"event\":\"done\",\"project\":\"web\",\"title\":\"Task " +
             std::to_string(i) + "\",\"tok_out\":100}\n";
    }
    return log;
  }
};

// Puts the whole count in tokIn and leaves the other token fields at their defaults, so one number
// decides the entry's share.
StatBucket bucket(std::string key, std::int64_t tokens) {
  StatBucket b;
  b.key = std::move(key);
  b.tokIn = tokens;
  return b;
}

TEST_F(Distribution, RankedSharesAreRoundedEachOnItsOwn) {
  // With true the keys are taken as dates and lose their year.
  const auto e = rankedEntries({bucket("2026-03-09", 1), bucket("2026-03-08", 1), bucket("2026-03-07", 1)}, true);
  ASSERT_EQ(e.size(), 3u);
  EXPECT_EQ(e[0].name, "03-09");
  EXPECT_EQ(e[0].percent, 33);  // three times 33 %: not 100 in all
  EXPECT_EQ(e[0].detail, "03-09 · 1 tokens (33%)");
  // Entries keep the order they are given in: a stays first though b has more tokens. Its share is
  // 1 of 8.
  const auto halves = rankedEntries({bucket("a", 1), bucket("b", 7)}, false);
  EXPECT_EQ(halves[0].percent, 13);  // 12.5 rounds away from zero
  // A total of zero must give shares of 0, not the result of dividing by it.
  const auto zeros = rankedEntries({bucket("web", 0), bucket("api", 0)}, false);
  EXPECT_EQ(zeros[1].detail, "api · 0 tokens (0%)");
  EXPECT_EQ(zeros[1].share, 0);
  std::vector<StatBucket> many;
  for (int i = 0; i < 8; ++i) many.push_back(bucket("p" + std::to_string(i), 10 - i));
  const auto ranked = rankedEntries(many, false);
  EXPECT_EQ(ranked[6].colorIndex, 0u);  // the seventh row starts the colours again
  EXPECT_EQ(ranked[7].colorIndex, 1u);
  EXPECT_EQ(ranked[0].name, "p0");  // project keys show whole
}

TEST_F(Distribution, RankedRowsDrawTheirShareAndTipThePointer) {
  auto list = std::make_shared<DistributionList>(ctx);
  // 300 of 400 tokens make a share of 0.75, which the fill, the value text and the tip must agree
  // on.
  list->showRanked(rankedEntries({bucket("claude-long-project-name-for-the-row", 300), bucket("api", 100)}, false));
  inWindow(list, {420, 80});
  std::vector<View*> rowViews;
  // These pointers are borrowed from the list, so its rows must not be rebuilt while the test uses
  // them.
  for (const auto& v : list->subviews())
    if (v->layer()->name == "rankRow") rowViews.push_back(v.get());
  ASSERT_EQ(rowViews.size(), 2u);
  View& first = *rowViews[0];
  const Rect track = layerNamed(first, "barTrack")->frame();
  EXPECT_TRUE(near(layerNamed(first, "barFill")->frame().width(), track.width() * 0.75));
  EXPECT_TRUE(near(track.minX(), 160));
  EXPECT_EQ(texts(*layerNamed(first, "value")), (std::vector<std::string>{"300 (75%)"}));
  EXPECT_EQ(layerNamed(*rowViews[1], "dot")->backgroundColor, statscolors::rankPalette(settings)[1].light);

  pointAt(first, {200, 14});
  EXPECT_FALSE(layerNamed(first, "hover")->hidden);
  EXPECT_EQ(text("tipText", &first), "claude-long-project-name-for-the-row · 300 tokens (75%)");
  const Rect tipAt200 = layerNamed(first, "tip")->frame();
  // Both points must leave the tip clear of the row's ends: a tip held back at an edge would move
  // less than the pointer's 60 points.
  pointAt(first, {260, 14});
  EXPECT_TRUE(near(layerNamed(first, "tip")->frame().minX() - tipAt200.minX(), 60));  // follows the pointer
  pointAt(first, {419, 14});
  EXPECT_LE(layerNamed(first, "tip")->frame().maxX(), 420);  // kept inside the row
  pointAway();
  EXPECT_TRUE(layerNamed(first, "hover")->hidden);
  EXPECT_TRUE(layerNamed(first, "tip")->hidden);
}

TEST_F(Distribution, OnlyRowsNearTheVisiblePartExistAndScrollingBringsTheRest) {
  std::string log;
  // Tokens grow with age, from 100 today to 219 on the oldest day, so finding 03-11 in front shows
  // that the rows go by date and not by tokens.
  for (int d = 0; d < 120; ++d) {  // one task a day, the newest today
    const double ts = kToday - d * kDay + 3600;
    log += "{\"ts\":" + std::to_string(static_cast<long long>(ts)) + ",\"date\":\"" +
           datefmt::format(ts, "yyyy-MM-dd", Calendar("UTC0")) + "\",\"event\":\"done\",\"project\":\"web\",\"tok_out\":" +
           std::to_string(100 + d) + "}\n";
  }
  StatsPane& p = open(log, {460, 900});
  p.paneDidAppear();
  p.selectRange(TimeRange::all);
  settle();
  // Collects names, not view pointers, because scrolling replaces the rows that exist. Each call
  // therefore reads the list as it stands.
  auto rowNames = [&] {
    std::vector<std::string> names;
    for (const auto& v : view("distribution").subviews())
      if (v->layer()->name == "rankRow") names.push_back(texts(*v->layer()->findLayer("name")).front());
    return names;
  };
  const auto first = rowNames();
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(first.front(), "03-11");
  EXPECT_LT(first.size(), 40u);  // not all 120
  // The list is as tall as all its rows, so the page scrolls to the last one.
  EXPECT_TRUE(near(view("distribution").frame().height(), 120 * 28 + 119 * 6));

  // This is far more than the 4074-point list needs, so the page ends up at its last row. The
  // oldest day lies 119 days before 11 March, on 12 November.
  presenter.scroll(view("statsPage").convertPointToScreen({200, 300}), 0, -100'000);
  settle();
  const auto last = rowNames();
  EXPECT_LT(last.size(), 40u);
  EXPECT_NE(std::find(last.begin(), last.end(), "11-12"), last.end());  // the oldest day
  EXPECT_EQ(std::find(last.begin(), last.end(), "03-11"), last.end());
}

TEST_F(Distribution, TaskPagesHoldTenCardsAndThePagerSaysWhereItIs) {
  struct Case {
    std::size_t tasks, requested, page, pages, first, last;
  };
  const Case cases[] = {{23, 0, 0, 3, 0, 10}, {23, 2, 2, 3, 20, 23}, {10, 0, 0, 1, 0, 10},
                        {11, 1, 1, 2, 10, 11}, {0, 4, 0, 1, 0, 0}, {23, 9, 2, 3, 20, 23}};
  // Pages count from 0, and first to last is half-open: page 2 of 23 tasks holds 20, 21 and 22. A
  // request past the end becomes the last page, as 9 becomes 2, and no tasks still make one page,
  // an empty one.
  for (const Case& c : cases) {
    EXPECT_EQ(TaskPage::of(c.tasks, c.requested), (TaskPage{c.page, c.pages, c.first, c.last}))
        << c.tasks << " tasks, page " << c.requested;
  }
}

TEST_F(Distribution, ThePagerStepsThroughTheTasksByClicks) {
  // Clicks go to screen points and the test does not scroll, so the pager has to lie within the
  // 1700-point window.
  StatsPane& p = open(tasksLog(23), {460, 1700});
  p.paneDidAppear();
  p.selectMode(StatsPane::Mode::task);
  settle();
  View& prev = view("prev");
  EXPECT_EQ(text("pageLabel"), "1 / 3");
  EXPECT_EQ(text("title"), "Task 22");  // newest first
  EXPECT_EQ(text("distributionCaption"), "Newest first");
  // The first page's previous arrow is grey and does not light up.
  EXPECT_EQ(texts(*prev.layer()), (std::vector<std::string>{"‹"}));
  pointAt(prev, {15, 13});
  const Color idle = layerNamed(prev, "fill")->backgroundColor;
  presenter.click(prev.convertPointToScreen({15, 13}));
  settle();
  EXPECT_EQ(text("pageLabel"), "1 / 3");
  EXPECT_EQ(layerNamed(prev, "fill")->backgroundColor, idle);

  // Two clicks reach the last page; the third must leave the label as it is.
  for (const char* expected : {"2 / 3", "3 / 3", "3 / 3"}) {
    View& arrow = view("next");
    presenter.click(arrow.convertPointToScreen({15, 13}));
    settle();
    EXPECT_EQ(text("pageLabel"), expected);
  }
  // taskPage counts from 0 while the label counts from 1. Page 2 skips the 20 newest tasks, so it
  // opens with 22 - 20 = Task 2 and holds three cards: 2, 1 and 0.
  EXPECT_EQ(p.taskPage(), 2u);
  EXPECT_EQ(text("title"), "Task 2");
  std::size_t cards = 0;
  for (const auto& v : view("distribution").subviews()) cards += v->layer()->name == "taskCard";
  EXPECT_EQ(cards, 3u);
}

TEST_F(Distribution, TenTasksMakeOnePageWithoutAPager) {
  StatsPane& p = open(tasksLog(10), {460, 1700});
  p.paneDidAppear();
  p.selectMode(StatsPane::Mode::task);
  settle();
  EXPECT_TRUE(view("pager").isHidden());
  p.refresh(std::nullopt);
  // Cutting the ten-task log off the front of the eleven-task one leaves just the line of Task 10,
  // as it would be added to a growing log. The eleventh task is what brings a second page.
  append(tasksLog(11).substr(tasksLog(10).size()));
  p.refresh(std::nullopt);
  settle();
  EXPECT_FALSE(view("pager").isHidden());
  EXPECT_EQ(text("pageLabel"), "1 / 2");
}

TEST_F(Distribution, ATaskCardTellsItsWholeStoryInItsToolTip) {
  TaskRun run;
  run.title = "Fix login";
  run.durSec = 125;
  run.tokIn = 1000;
  run.tokCacheW = 500;
  run.tokOut = 2500;
  run.tokCacheR = 1'200'000;
  run.costUSD = 1.234;
  run.model = "claude-opus-4-6[1m]";
  // The up arrow joins input and cache writes, 1000 + 500 = 1.5k, while cache reads stand apart.
  // 125 seconds are cut to 2m, and the model's bracketed suffix does not reach its shown name.
  const TaskCardTexts t = taskCardTexts(run);
  EXPECT_EQ(t.detail, "Fix login\n⏱ 2m  ·  ~$1.23\n↓2.5k ↑1.5k ⟳1.2M  ·  Opus 4.6");
  // A zero duration or cost turns into a dash, but a missing model drops out together with the
  // separator before it.
  run.durSec = 0;
  run.costUSD = 0;
  run.model = std::nullopt;
  EXPECT_EQ(taskCardTexts(run).detail, "Fix login\n⏱ —  ·  —\n↓2.5k ↑1.5k ⟳1.2M");

  StatsPane& p = open();
  p.paneDidAppear();
  p.selectMode(StatsPane::Mode::task);
  settle();
  // The newest task first: an hour, under a cent, at Sonnet's rates.
  EXPECT_EQ(view("title").toolTip(), "Retry policy\n⏱ 1.0h  ·  ~<$0.01\n↓200 ↑300 ⟳0  ·  Sonnet 4.5");
  EXPECT_EQ(view("usage").toolTip(), view("title").toolTip());
  View& usage = view("usage");
  // The window is asked for the tip at a point in its host's coordinates, so the point inside the
  // usage line is converted first.
  const Point inHost = usage.convertPointTo({10, 5}, nullptr);
  EXPECT_EQ(window->toolTipAt(inHost), view("title").toolTip());  // what the pointer would show
  EXPECT_EQ(text("right"), "⏱ 1.0h   ~<$0.01");
  // The card's own line carries the same figures as the tip, with words added to the arrows.
  EXPECT_EQ(text("usage"), "↓200 Output  ·  ↑300 Input  ·  ⟳0 Cache   ·   Sonnet 4.5");
}

}  // namespace
}  // namespace gp::test
