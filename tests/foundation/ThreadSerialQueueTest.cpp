#include "tests/foundation/RealLoopFixture.h"
#include "platform/foundation/ThreadSerialQueue.h"

#include <future>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/SyncOnMain.h"
#include "platform/foundation/SystemClock.h"
#include "platform/foundation/ThreadQueueFactory.h"

namespace gp {
namespace {

// The queue's last task posts back to the main loop, which the test runs;
// `log` is written on the queue and read after it is done.
class ThreadSerialQueueTest : public test::RealLoopFixture {
 protected:
  void stopFromQueue() {
    loop.async([this] { loop.stop(); });
  }
};

TEST_F(ThreadSerialQueueTest, RunsTasksInOrderOnOneThreadOfItsOwn) {
  ThreadQueueFactory factory;
  auto q = factory.makeSerial("com.glimmerpod.scan");
  EXPECT_EQ(q->label(), "com.glimmerpod.scan");
  EXPECT_FALSE(q->isCurrent());
  std::vector<int> order;
  std::vector<std::thread::id> threads;
  bool alwaysCurrent = true;
  for (int i = 0; i < 1000; ++i) {
    q->async([&, i] {
      order.push_back(i);
      threads.push_back(std::this_thread::get_id());
      alwaysCurrent = alwaysCurrent && q->isCurrent();
      if (i == 999) stopFromQueue();
    });
  }
  runLoop();
  ASSERT_EQ(order.size(), 1000u);
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(order[i], i);
  EXPECT_NE(threads.front(), std::this_thread::get_id());
  EXPECT_EQ(std::count(threads.begin(), threads.end(), threads.front()), 1000);
  EXPECT_TRUE(alwaysCurrent);
}

TEST_F(ThreadSerialQueueTest, DelayedTasksJoinTheOrderWhenDue) {
  ThreadSerialQueue q("glimmerpod.jump");
  q.after(0.03, [&] { log.push_back("c"); stopFromQueue(); });
  q.after(0.01, [&] { log.push_back("a"); });
  q.after(0.02, [&] { log.push_back("b"); });
  q.async([&] { log.push_back("now"); });
  runLoop();
  EXPECT_EQ(log, (std::vector<std::string>{"now", "a", "b", "c"}));
  EXPECT_EQ(q.pendingTasks(), 0u);
}

TEST_F(ThreadSerialQueueTest, DestroyingDropsWorkNotYetStarted) {
  bool ran = false;
  {
    ThreadSerialQueue q("glimmerpod.focusring");
    q.after(1000.0, [&] { ran = true; });
    EXPECT_EQ(q.pendingTasks(), 1u);
  }  // returns without waiting for the delayed task
  EXPECT_FALSE(ran);
}

TEST_F(ThreadSerialQueueTest, AQueueMayBeDestroyedFromItsOwnTask) {
  auto holder = std::make_unique<ThreadSerialQueue>("self");
  holder->async([&] {
    holder.reset();
    log.push_back("survived");
    stopFromQueue();
  });
  runLoop();
  EXPECT_EQ(log, std::vector<std::string>{"survived"});
}

TEST_F(ThreadSerialQueueTest, SyncHopRunsOnTheMainThreadAndReturnsItsValue) {
  ThreadSerialQueue q("com.glimmerpod.scan");
  int generation = 41;
  std::optional<int> seenGeneration;
  bool hopOnMain = false;
  q.async([&] {
    syncOnMain(loop, [&] {
      hopOnMain = loop.isMainThread();
      ++generation;
    });
    seenGeneration = syncOnMainValue(loop, [&] { return generation; });
    stopFromQueue();
  });
  runLoop();
  EXPECT_TRUE(hopOnMain);
  EXPECT_EQ(seenGeneration, 42);
}

TEST_F(ThreadSerialQueueTest, DestroyingAQueueReleasesItsWaitingSyncHop) {
  // The main loop is not running, so the hop can never be served; the queue's
  // destructor must refuse it rather than wait for a task that waits for us.
  auto q = std::make_unique<ThreadSerialQueue>("stuck");
  std::promise<void> entered;
  std::optional<bool> hopResult;
  bool hopRan = false;
  q->async([&] {
    entered.set_value();
    hopResult = syncOnMain(loop, [&] { hopRan = true; });
  });
  entered.get_future().wait();
  q.reset();
  EXPECT_EQ(hopResult, false);
  loop.async([&] { loop.stop(); });
  runLoop();
  EXPECT_FALSE(hopRan) << "a refused hop must not run later";
}

TEST_F(ThreadSerialQueueTest, AQueueMayBeDestroyedByTheHopItWaitsFor) {
  // Joining the worker here would wait for the hop that is running here.
  auto q = std::make_unique<ThreadSerialQueue>("hop");
  std::optional<bool> hopResult;
  q->async([&] {
    hopResult = syncOnMain(loop, [&] { q.reset(); });
    stopFromQueue();
  });
  runLoop();
  EXPECT_EQ(hopResult, true);
}

}  // namespace
}  // namespace gp
