// State bound to a serial queue: only the queue's own tasks look inside.
#include "platform/foundation/QueueBound.h"

#include <gtest/gtest.h>

#include <future>
#include <string>
#include <vector>

#include "platform/foundation/ThreadSerialQueue.h"

namespace gp {
namespace {

// Two queues, each with its state: each queue's tasks keep theirs between
// tasks, and the values come back by value.
TEST(QueueBound, EachQueueKeepsItsOwnStateBetweenTasks) {
  ThreadSerialQueue scans("gp.test.bound.scans");
  ThreadSerialQueue rings("gp.test.bound.rings");
  QueueBound<std::vector<std::string>> seen(scans);
  QueueBound<int> count(rings, 40);
  EXPECT_EQ(&seen.queue(), &scans);

  for (const char* word : {"one", "two"}) scans.async([&, word] { seen->push_back(word); });
  for (int i = 0; i < 2; ++i) rings.async([&] { ++*count; });
  std::promise<std::vector<std::string>> words;
  std::promise<int> total;
  scans.async([&] { words.set_value(*seen); });
  rings.async([&] { total.set_value(*count); });
  EXPECT_EQ(words.get_future().get(), (std::vector<std::string>{"one", "two"}));
  EXPECT_EQ(total.get_future().get(), 42);
}

#if GP_CHECKS
// A look from the main thread, or from another queue's task, stops the program.
TEST(QueueBoundDeathTest, ALookFromElsewhereStopsTheProgram) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  ThreadSerialQueue scans("gp.test.bound.own");
  ThreadSerialQueue other("gp.test.bound.other");
  QueueBound<int> state(scans, 1);
  const QueueBound<int>& constState = state;
  EXPECT_DEATH((void)*state, "runs only on its serial queue");
  EXPECT_DEATH((void)*constState, "runs only on its serial queue");
  EXPECT_DEATH(
      {
        std::promise<void> done;
        other.async([&] {
          (void)*state;
          done.set_value();
        });
        done.get_future().wait();
      },
      "runs only on its serial queue");
}
#endif

}  // namespace
}  // namespace gp
