// The ring queue's state answers only on the ring queue: a read from the
// main thread stops the program instead of racing the queue's work.
#include <gtest/gtest.h>

#include "FocusRingFixture.h"
#include "tests/support/ThreadCheckTests.h"

namespace gp {
namespace {

class RingQueueStateTest : public test::FocusRingFixture {
 protected:
  void SetUp() override {
    test::requireThreadChecks();
    if (IsSkipped()) return;
    loadScene("split-panes.json");
  }
};

TEST_F(RingQueueStateTest, EveryPartAnswersOnTheRingQueueOnly) {
  RingQueueState& state = ring->queueState();
  const std::function<void()> reads[] = {
      [&] { (void)state.locator(); },
      [&] { (void)state.windows(); },
      [&] { (void)state.focusObservation(); },
      [&] { (void)ring->scanPanes({}); },
  };
  for (const auto& read : reads) EXPECT_DEATH(read(), "runs only on its serial queue");
  // On the queue each answers.
  bool answered = false;
  ring->queue().async([&] {
    for (const auto& read : reads) read();
    answered = true;
  });
  sched.runUntilIdle();
  EXPECT_TRUE(answered);
}

}  // namespace
}  // namespace gp
