// The checked thread rules: an object knows the thread that made it, a queue
// knows its own tasks, and a broken rule stops the program with its name,
// unless the checks are compiled out (a Release build), where the condition
// is not even evaluated.
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

#include "platform/foundation/ThreadChecks.h"
#include "platform/foundation/ThreadSerialQueue.h"

namespace gp {
namespace {

TEST(ThreadChecks, AnAffinityKnowsTheThreadThatMadeIt) {
  ThreadAffinity affinity;
  EXPECT_TRUE(affinity.onOwnerThread());
  bool elsewhere = true;
  std::thread([&] { elsewhere = affinity.onOwnerThread(); }).join();
  EXPECT_FALSE(elsewhere);
}

TEST(ThreadChecks, ABrokenRuleStopsTheProgramOnlyWhenChecksAreOn) {
  int evaluated = 0;
  auto broken = [&] {
    ++evaluated;
    return false;
  };
  GP_CHECK(evaluated == 0, "a rule that holds");
#if GP_CHECKS
  EXPECT_DEATH(GP_CHECK(broken(), "the rule"), "GP check failed: the rule \\(.*ThreadChecksTest.cpp:");
#else
  GP_CHECK(broken(), "the rule");
  EXPECT_EQ(evaluated, 0) << "compiled out: the condition is not evaluated";
#endif
}

TEST(ThreadChecks, TheQueueCheckHoldsOnlyInsideItsTasks) {
  ThreadSerialQueue queue("gp.test.checks");
  std::promise<bool> inside;
  queue.async([&] {
    GP_CHECK_QUEUE(queue);  // would stop the program if the queue did not know its task
    inside.set_value(queue.isCurrent());
  });
  EXPECT_TRUE(inside.get_future().get());
  EXPECT_FALSE(queue.isCurrent());
#if GP_CHECKS
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(GP_CHECK_QUEUE(queue), "runs only on its serial queue");
#endif
}

}  // namespace
}  // namespace gp
