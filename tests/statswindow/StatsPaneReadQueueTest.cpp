// With a read queue the Stats tab reads the log there: the main thread reads
// nothing, the tab says it is loading until the first read arrives, a read
// that arrives after the tab closed is thrown away, and closing gives the
// events' memory back. The last test runs the read on a real thread (the
// thread sanitizer's run covers it).
#include <atomic>

#include "platform/foundation/ThreadQueueFactory.h"
#include "tests/statswindow/StatsFixture.h"
#include "tests/support/PollUntil.h"

namespace gp::test {
namespace {

class StatsPaneReadQueue : public StatsFixture {
 protected:
  StatsPane& openQueued(std::shared_ptr<SerialQueue> queue) {
    logPath = dir.write("events.jsonl", fixtureLog());
    window = std::make_unique<Window>(app, Rect::make(100, 50, 460, 900), windowstyle::kBorderless);
    pane = std::make_shared<StatsPane>(ctx, reader, logPath, Calendar("UTC0"), std::move(queue),
                                       [this] { ++givenBack; });
    window->setContentView(pane);
    window->orderFront();
    settle();
    return *pane;
  }
  bool loadingShown() {
    View* v = viewNamed(*pane, "loading");
    return v && !v->isHidden();
  }

  std::atomic<int> givenBack{0};  // counted on the read queue
};

TEST_F(StatsPaneReadQueue, TheFirstReadRunsOnTheQueueWhileTheTabSaysItIsLoading) {
  StatsPane& p = openQueued(loop.makeSerial("stats.read"));
  p.paneDidAppear();
  // Nothing read yet on the main thread: the read waits on its queue.
  EXPECT_TRUE(p.isReading());
  EXPECT_TRUE(loadingShown());
  EXPECT_EQ(reader.state().linesDecoded, 0u);
  EXPECT_EQ(loop.pendingQueueTasks(), 1u);
  // A range chosen meanwhile is shown when the read arrives.
  p.selectRange(TimeRange::all);
  settle();
  EXPECT_FALSE(p.isReading());
  EXPECT_FALSE(loadingShown());
  EXPECT_GT(reader.state().events, 0u);
  EXPECT_EQ(p.range(), TimeRange::all);
  EXPECT_EQ(layerNamed(*pane, "cells")->sublayers().size(), 182u);
  const std::string allDone = text("value", &view("doneCard"));
  p.selectRange(TimeRange::today);
  settle();
  EXPECT_EQ(text("value", &view("doneCard")), "2");
  EXPECT_NE(allDone, "2");

  // Later reads keep the figures shown until the new ones come.
  append("{\"ts\":" + std::to_string(static_cast<long long>(kToday + 15 * 3600)) +
         ",\"date\":\"2026-03-11\",\"event\":\"done\",\"project\":\"web\",\"tok_in\":5}\n");
  p.refresh(std::nullopt);
  EXPECT_TRUE(p.isReading());
  EXPECT_FALSE(loadingShown());
  EXPECT_EQ(text("value", &view("doneCard")), "2");
  settle();
  EXPECT_EQ(text("value", &view("doneCard")), "3");
}

TEST_F(StatsPaneReadQueue, ARefreshDuringAReadIsNotLost) {
  StatsPane& p = openQueued(loop.makeSerial("stats.read"));
  p.paneDidAppear();
  append("{\"ts\":" + std::to_string(static_cast<long long>(kToday + 15 * 3600)) +
         ",\"date\":\"2026-03-11\",\"event\":\"done\",\"project\":\"web\",\"tok_in\":5}\n");
  p.refresh(std::nullopt);  // the first read may have read the file already
  EXPECT_EQ(loop.pendingQueueTasks(), 1u);
  settle();
  EXPECT_FALSE(p.isReading());
  EXPECT_EQ(text("value", &view("doneCard")), "3");
}

TEST_F(StatsPaneReadQueue, AReadThatArrivesAfterTheTabClosedIsThrownAwayAndTheMemoryGoesBack) {
  StatsPane& p = openQueued(loop.makeSerial("stats.read"));
  p.paneDidAppear();
  p.paneDidDisappear();
  settle();
  // The read was no longer wanted: nothing kept, nothing shown.
  EXPECT_EQ(reader.state().events, 0u);
  EXPECT_EQ(reader.state().linesDecoded, 0u);
  EXPECT_EQ(givenBack, 1);
  EXPECT_EQ(text("value", &view("doneCard")), "0");
  EXPECT_FALSE(loadingShown());

  // Shown, read, closed: the events and the log's cache go, then the pages.
  p.paneDidAppear();
  settle();
  EXPECT_GT(reader.state().events, 0u);
  p.paneDidDisappear();
  EXPECT_EQ(reader.state().events, 0u);
  settle();
  EXPECT_EQ(givenBack, 2);

  // Closed and shown again while a read waits: one read, for the new showing.
  p.paneDidAppear();
  p.paneDidDisappear();
  p.paneDidAppear();
  settle();
  EXPECT_FALSE(p.isReading());
  EXPECT_FALSE(loadingShown());
  EXPECT_EQ(text("value", &view("doneCard")), "2");
}

TEST_F(StatsPaneReadQueue, APaneGoneBeforeItsReadArrivesIsNotTouched) {
  StatsPane& p = openQueued(loop.makeSerial("stats.read"));
  p.paneDidAppear();
  window->close();
  window.reset();
  pane.reset();
  settle();  // the read is skipped, and its answer finds no pane
  EXPECT_EQ(reader.state().linesDecoded, 0u);
}

TEST_F(StatsPaneReadQueue, ReadsOnARealThread) {
  ThreadQueueFactory threads;
  StatsPane& p = openQueued(threads.makeSerial("stats.read"));
  for (int round = 0; round < 3; ++round) {
    p.paneDidAppear();
    ASSERT_TRUE(pollUntil([&] {
      settle();
      return !p.isReading();
    }));
    EXPECT_EQ(text("value", &view("doneCard")), "2");
    p.paneDidDisappear();
  }
  // Closed while reading: the read stops or is thrown away.
  p.paneDidAppear();
  p.paneDidDisappear();
  ASSERT_TRUE(pollUntil([&] {
    settle();
    return !p.isReading() && givenBack == 4;
  }));
  EXPECT_EQ(reader.state().events, 0u);
}

}  // namespace
}  // namespace gp::test
