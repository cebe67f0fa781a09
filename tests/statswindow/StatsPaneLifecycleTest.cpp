// The pane works only while its tab is in view: out of view a reload reads
// nothing and changes nothing; coming into view, and every reload while in
// view, takes the log's new lines. Range and mode switches, and what a
// refresh does to hover, the task page and the window's drawing.
#include "tests/statswindow/StatsFixture.h"

namespace gp::test {
namespace {

class StatsPaneLifecycle : public StatsFixture {
 protected:
  std::string doneLine(double ts, const char* day, int tokIn) {
    return "{\"ts\":" + std::to_string(static_cast<long long>(ts)) + ",\"date\":\"" + day +
           "\",\"event\":\"done\",\"project\":\"web\",\"tok_in\":" + std::to_string(tokIn) + "}\n";
  }
};

TEST_F(StatsPaneLifecycle, OutOfViewAReloadReadsNothingAndComingIntoViewCatchesUp) {
  StatsPane& p = open();
  p.refresh(std::nullopt);
  p.refresh(std::nullopt);
  settle();
  EXPECT_EQ(reader.state().bytesRead, 0u);
  EXPECT_EQ(reader.state().linesDecoded, 0u);
  EXPECT_EQ(text("value", &view("doneCard")), "0");
  EXPECT_EQ(layerNamed(*pane, "cells")->sublayers().size(), 0u);

  p.paneDidAppear();
  settle();
  EXPECT_EQ(text("value", &view("doneCard")), "2");
  EXPECT_EQ(layerNamed(*pane, "cells")->sublayers().size(), 182u);

  // Left again: the events go with the tab, and new lines wait in the file
  // until it shows again.
  EXPECT_GT(reader.state().events, 0u);
  p.paneDidDisappear();
  EXPECT_EQ(reader.state().events, 0u);
  const auto read = reader.state().bytesRead;
  append(doneLine(kToday + 15 * 3600, "2026-03-11", 500));
  p.refresh(std::nullopt);
  settle();
  EXPECT_EQ(reader.state().bytesRead, read);
  EXPECT_EQ(text("value", &view("doneCard")), "2");
  p.paneDidAppear();
  settle();
  EXPECT_EQ(text("value", &view("doneCard")), "3");
}

TEST_F(StatsPaneLifecycle, InViewEachReloadTakesOnlyTheNewLines) {
  StatsPane& p = open();
  p.paneDidAppear();
  settle();
  const auto before = reader.state();
  append(doneLine(kToday + 15 * 3600, "2026-03-11", 500) + doneLine(kToday + 15 * 3600 + 60, "2026-03-11", 700));
  p.refresh(std::nullopt);
  settle();
  EXPECT_EQ(reader.state().linesDecoded - before.linesDecoded, 2u);
  EXPECT_EQ(text("value", &view("doneCard")), "4");
  EXPECT_EQ(text("sub", &view("doneCard")), "+2 vs yesterday");
}

TEST_F(StatsPaneLifecycle, ANewDayRecomputesTheFiguresThoughTheLogDidNotGrow) {
  StatsPane& p = open();
  p.paneDidAppear();
  settle();
  EXPECT_EQ(text("value", &view("runsCard")), "3");
  loop.setWallTime(kToday + kDay + 60);  // just after midnight
  p.refresh(std::nullopt);
  settle();
  EXPECT_EQ(text("value", &view("runsCard")), "0");
  EXPECT_EQ(text("sub", &view("runsCard")), "-3 vs yesterday");
  EXPECT_EQ(texts(*layerNamed(*pane, "dates")).front(), "9/12");  // the heatmap moved on a day
}

TEST_F(StatsPaneLifecycle, ARangeSwitchLeavesTheHeatmapAndQuotaAndReturnsTheTaskListToItsFirstPage) {
  std::string log;
  for (int i = 0; i < 23; ++i) {
    log += "{\"ts\":" + std::to_string(static_cast<long long>(kToday) + 600 + i * 60) +
           ",\"date\":\"2026-03-11\",\"event\":\"done\",\"project\":\"web\",\"title\":\"Task " +
           std::to_string(i) + "\",\"tok_out\":" + std::to_string(100 + i) + "}\n";
  }
  StatsPane& p = open(log, {460, 1600});
  UsageSnapshot usage;
  usage.weekPct = 30;
  usage.weekResetsAt = kNow + 3 * kDay;
  p.refresh(usage);
  p.paneDidAppear();
  p.selectMode(StatsPane::Mode::task);
  p.stepTaskPage(+1);
  p.stepTaskPage(+1);
  settle();
  EXPECT_EQ(p.taskPage(), 2u);
  EXPECT_EQ(text("pageLabel"), "3 / 3");
  const auto cells = texts(*layerNamed(*pane, "heatmap"));
  const auto segments = layerNamed(view("quotaBar"), "segments")->sublayers().size();

  p.selectRange(TimeRange::week);
  settle();
  EXPECT_EQ(p.taskPage(), 0u);
  EXPECT_EQ(text("pageLabel"), "1 / 3");
  EXPECT_EQ(texts(*layerNamed(*pane, "heatmap")), cells);
  EXPECT_EQ(layerNamed(view("quotaBar"), "segments")->sublayers().size(), segments);

  p.stepTaskPage(+1);
  p.selectMode(StatsPane::Mode::project);
  p.selectMode(StatsPane::Mode::task);
  settle();
  EXPECT_EQ(p.taskPage(), 0u);
}

TEST_F(StatsPaneLifecycle, ARefreshKeepsTheTaskPageUnlessTheListShrank) {
  std::string log;
  for (int i = 0; i < 23; ++i) {
    log += "{\"ts\":" + std::to_string(static_cast<long long>(kToday) - kDay + 600 + i * 60) +
           ",\"date\":\"2026-03-10\",\"event\":\"done\",\"project\":\"web\",\"tok_out\":1}\n";
  }
  StatsPane& p = open(log, {460, 1600});
  p.paneDidAppear();
  p.selectRange(TimeRange::week);
  p.selectMode(StatsPane::Mode::task);
  p.stepTaskPage(+1);
  p.refresh(std::nullopt);
  settle();
  EXPECT_EQ(p.taskPage(), 1u);
  // After midnight, today's list is empty: one page, and the first is kept.
  p.selectRange(TimeRange::today);
  p.stepTaskPage(+5);
  p.refresh(std::nullopt);
  settle();
  EXPECT_EQ(p.taskPage(), 0u);
  EXPECT_FALSE(view("empty").isHidden());
}

TEST_F(StatsPaneLifecycle, ARefreshWithNothingNewDrawsNothingAndNewFiguresDrawAgain) {
  StatsPane& p = open();
  UsageSnapshot usage;
  usage.weekPct = 30;
  usage.weekResetsAt = kNow + 3 * kDay;
  p.refresh(usage);
  p.paneDidAppear();
  settle();
  const uint32_t number = window->windowNumber();
  const int drawn = server.displayRequests(number);
  // The same log, the same quota: the window is not drawn again.
  p.refresh(usage);
  p.refresh(usage);
  settle();
  EXPECT_EQ(server.displayRequests(number), drawn);
  EXPECT_TRUE(window->isUpToDate());

  // A new quota figure draws; so does a new line of the log.
  usage.weekPct = 45;
  p.refresh(usage);
  settle();
  EXPECT_GT(server.displayRequests(number), drawn);
  std::string caption;
  for (const std::string& t : texts(*layerNamed(*pane, "quotaCaption"))) caption += t + " ";
  EXPECT_NE(caption.find("45%"), std::string::npos) << caption;
  const int afterQuota = server.displayRequests(number);
  append(doneLine(kToday + 15 * 3600, "2026-03-11", 500));
  p.refresh(usage);
  settle();
  EXPECT_GT(server.displayRequests(number), afterQuota);
  EXPECT_EQ(text("value", &view("doneCard")), "3");
}

TEST_F(StatsPaneLifecycle, ARefreshDropsTheTipUnderThePointerUntilItMoves) {
  StatsPane& p = open();
  p.paneDidAppear();
  settle();
  View& bars = view("tokenBars");
  pointAt(bars, {9 * (bars.bounds().size.width + 3) / 24 + 2, 40});
  ASSERT_FALSE(layerNamed(bars, "tip")->hidden);
  EXPECT_EQ(text("tipText", &bars), "9:00 · 3.5k tokens");
  p.refresh(std::nullopt);
  settle();
  EXPECT_TRUE(layerNamed(bars, "tip")->hidden);
  pointAt(bars, {9 * (bars.bounds().size.width + 3) / 24 + 3, 40});
  EXPECT_FALSE(layerNamed(bars, "tip")->hidden);
}

}  // namespace
}  // namespace gp::test
