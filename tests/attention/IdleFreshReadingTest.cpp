// The idle auto-jump over a source that carries its last answer forward (as
// GNOME's idle monitor is read): a reading that calls for a jump is asked
// again of the desktop, and only that fresh answer decides, over the rows
// of the latest publish.
#include <gtest/gtest.h>

#include "tests/attention/JumpFixture.h"

namespace gp::test {
namespace {

// Answers readFresh only when the test says so.
class CarriedIdleTime final : public IdleTime {
 public:
  double secondsSinceLastInput() const override { return carried; }
  void readFresh(std::function<void(std::optional<double>)> done) const override { asks.push_back(std::move(done)); }
  void answer(std::optional<double> seconds) {
    auto waiting = std::move(asks);
    asks.clear();
    for (auto& done : waiting) done(seconds);
  }
  double carried = 0;
  mutable std::vector<std::function<void(std::optional<double>)>> asks;
};

using Devices = std::vector<std::string>;

class IdleFreshReadingTest : public JumpFixture {
 protected:
  void SetUp() override {
    loadWithTwoWaiting();
    services.idleTime = idle;
    buildFloor();
    sched.advance(120);  // the app has run long enough for any threshold
  }
  void publishNow(std::vector<SessionRow> rows) {
    publish(std::move(rows));
    sched.advance(0.2);
  }
  void answer(std::optional<double> seconds) {
    idle->answer(seconds);
    sched.advance(0.2);
  }

  std::shared_ptr<CarriedIdleTime> idle = std::make_shared<CarriedIdleTime>();
};

TEST_F(IdleFreshReadingTest, OnlyTheDesktopsFreshAnswerDecides) {
  struct Step {
    const char* what;
    double carried;
    std::optional<double> fresh;  // none: the desktop does not answer
    bool asks;
    Devices jumps;
  };
  const Step steps[] = {
      {"a key pressed since the last answer", 40, 1.5, true, {}},
      {"no answer", 40, std::nullopt, true, {}},
      {"input two seconds ago, past a carried reading", 40, 2, true, {}},
      {"still idle", 40, 20, true, {"pts1"}},
      {"still idle: the next session", 42.5, 22.5, true, {"pts2"}},
      {"active by the carried reading alone: nothing to ask", 3, std::nullopt, false, {}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    idle->carried = step.carried;
    publishNow({a, b});
    ASSERT_EQ(idle->asks.size(), step.asks ? 1u : 0u);
    EXPECT_EQ(scriptDevicesSince(), Devices{}) << "no jump before the answer";
    if (step.asks) answer(step.fresh);
    EXPECT_EQ(scriptDevicesSince(), step.jumps);
  }
  EXPECT_TRUE(checking.contains(a.id())) << "a jump made on a later answer enters checking too";
  EXPECT_TRUE(checking.contains(b.id()));
  EXPECT_TRUE(floor->idle().visited().empty()) << "the active reading started a new spell";
}

TEST_F(IdleFreshReadingTest, OneQuestionAtATimeAndTheAnswerSeesTheLatestRows) {
  idle->carried = 60;
  publishNow({a, b});
  publishNow({b});  // a no longer waits
  ASSERT_EQ(idle->asks.size(), 1u) << "a question on its way is not asked again";
  answer(60);
  EXPECT_EQ(scriptDevicesSince(), Devices{"pts2"});
  EXPECT_FALSE(floor->idle().awaitingReading());

  // Turned off while the desktop was asked: the answer does nothing.
  publishNow({a});
  ASSERT_EQ(idle->asks.size(), 1u);
  settings.setIdleAutoJump(false);
  answer(60);
  EXPECT_EQ(scriptDevicesSince(), Devices{});

  // Gone before the answer: nothing is called on it.
  settings.setIdleAutoJump(true);
  publishNow({a});
  ASSERT_EQ(idle->asks.size(), 1u);
  attention.reset();
  floor.reset();
  answer(60);
  EXPECT_EQ(scriptDevicesSince(), Devices{});
}

}  // namespace
}  // namespace gp::test
