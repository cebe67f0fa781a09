/*
 * Races eight threads through one CallOnce and four through one Lock, then checks after the joins
 * that the callable ran once, that its plain int result was visible to each caller, and that no
 * increment was lost.
 */
#include "platform/foundation/CallOnce.h"

#include <atomic>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/foundation/Lock.h"

namespace gp {
namespace {

TEST(CallOnceTest, RunsOnceAcrossThreadsAndEveryCallerSeesTheResult) {
  CallOnce once;
  std::atomic<int> runs{0};
  int value = 0;
  std::atomic<int> sawValue{0};
  std::vector<std::thread> threads;
  for (int i = 0; i < 8; ++i) {
    threads.emplace_back([&] {
      once([&] {
        ++runs;
        value = 42;
      });
      if (value == 42) ++sawValue;  // later callers wait for the first call to finish
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(sawValue, 8);
  EXPECT_TRUE(once.done());
}

TEST(LockTest, GuardsSharedStateAndReturnsValues) {
  Lock lock;
  long counter = 0;
  std::vector<std::thread> threads;
  for (int i = 0; i < 4; ++i) {
    threads.emplace_back([&] {
      for (int k = 0; k < 10000; ++k) lock.withLock([&] { ++counter; });
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(lock.withLock([&] { return counter; }), 40000);
  {
    std::lock_guard held(lock);
    // The attempt comes from a second thread, so it meets a lock held by someone else; join() ends
    // it before held is released.
    std::thread([&] { EXPECT_FALSE(lock.tryLock()); }).join();
  }
  EXPECT_TRUE(lock.tryLock());
  lock.unlock();
}

}  // namespace
}  // namespace gp
