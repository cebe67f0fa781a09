#include "platform/foundation/SyncOnMain.h"

#include <memory>
#include <thread>

#include <gtest/gtest.h>

#include "platform/foundation/ManualScheduler.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/SystemClock.h"

namespace gp {
namespace {

// Waits until a hop from another thread has been posted to `pending`.
template <typename Loop>
void awaitPosted(const Loop& loop, std::size_t (Loop::*pending)() const) {
  while ((loop.*pending)() == 0) std::this_thread::yield();
}

TEST(SyncOnMainTest, OnTheMainThreadItRunsInline) {
  SystemClock clock;
  RunLoop loop(clock);  // not running: waiting for it would hang
  int calls = 0;
  EXPECT_TRUE(syncOnMain(loop, [&] { ++calls; }));
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(syncOnMainValue(loop, [] { return std::string("gen"); }), "gen");
}

TEST(SyncOnMainTest, AHopFromAPlainThreadWaitsForTheManualMainLoop) {
  ManualScheduler sched;
  std::thread::id ranOn;
  std::optional<bool> result;
  std::thread worker([&] { result = syncOnMain(sched, [&] { ranOn = std::this_thread::get_id(); }); });
  awaitPosted(sched, &ManualScheduler::pendingMainTasks);
  EXPECT_FALSE(result.has_value());
  sched.runUntilIdle();
  worker.join();
  EXPECT_EQ(result, true);
  EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST(SyncOnMainTest, AHopIsRefusedWhenTheMainLoopGoesAway) {
  struct Case {
    const char* name;
    bool manual;
  };
  for (const Case c : {Case{"run loop", false}, Case{"manual scheduler", true}}) {
    SCOPED_TRACE(c.name);
    SystemClock clock;
    auto real = std::make_unique<RunLoop>(clock);
    auto manual = std::make_unique<ManualScheduler>();
    MainLoop& main = c.manual ? static_cast<MainLoop&>(*manual) : *real;
    bool ran = false;
    std::optional<bool> result;
    std::thread worker([&] { result = syncOnMain(main, [&] { ran = true; }); });
    if (c.manual) {
      awaitPosted(*manual, &ManualScheduler::pendingMainTasks);
      manual.reset();
    } else {
      awaitPosted(*real, &RunLoop::pendingTasks);
      real.reset();
    }
    worker.join();
    EXPECT_EQ(result, false);
    EXPECT_FALSE(ran);
  }
}

// At a program's end the loop has stopped for good: discarding its pending
// work lets a waiting hop go (refused) and destroys what posted work holds
// now, while the loop (and all else) still stands.
TEST(SyncOnMainTest, DiscardingAStoppedLoopsWorkRefusesTheHopAndDropsWhatItHolds) {
  SystemClock clock;
  RunLoop loop(clock);
  auto held = std::make_shared<int>(7);
  std::weak_ptr<int> watch = held;
  loop.async([held = std::move(held)] {});
  loop.after(60, [] {});
  bool ran = false;
  std::optional<bool> result;
  std::thread worker([&] { result = syncOnMain(loop, [&] { ran = true; }); });
  while (loop.pendingTasks() < 3) std::this_thread::yield();
  loop.discardPendingWork();
  worker.join();
  EXPECT_EQ(result, false);
  EXPECT_FALSE(ran);
  EXPECT_TRUE(watch.expired());
  EXPECT_EQ(loop.pendingTasks(), 0u);
  // The loop runs on as before.
  int later = 0;
  loop.async([&] {
    ++later;
    loop.stop();
  });
  loop.run();
  EXPECT_EQ(later, 1);
}

}  // namespace
}  // namespace gp
