/*
 * Checks callbacks tied to an owner they hold only weakly. Each test makes a shared Controller,
 * binds closures to it and drops the last outside reference before, during or between calls.
 * Counts on the Controller and a watching weak pointer show what ran and when the owner died.
 */
#include "platform/foundation/WeakCallback.h"

#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/foundation/ManualScheduler.h"

namespace gp {
namespace {

struct Controller {
  int refreshes = 0;
  std::string last;
  void refresh() { ++refreshes; }
};

TEST(WeakCallbackTest, CallsWhileTheOwnerLivesAndNothingAfter) {
  auto owner = std::make_shared<Controller>();
  auto byRef = weakCallback(owner, [](Controller& c) { c.refresh(); });
  Controller* raw = owner.get();
  // This closure takes no Controller, so only the weak pointer given beside it can tell the
  // callback that raw has gone stale.
  auto byCapture = weakCallback(std::weak_ptr<Controller>(owner), [raw] { raw->refresh(); });
  std::function<void(std::string)> withArg =
      weakCallback(owner, [](Controller& c, const std::string& s) { c.last = s; });

  byRef();
  byCapture();
  withArg("needs");
  EXPECT_EQ(owner->refreshes, 2);
  EXPECT_EQ(owner->last, "needs");
  EXPECT_TRUE(byRef.ownerAlive());

  owner.reset();
  EXPECT_FALSE(byRef.ownerAlive());
  byRef();      // the owner is gone: nothing happens,
  byCapture();  // not even through the raw pointer the closure holds
  withArg("done");
}

TEST(WeakCallbackTest, KeepsTheOwnerAliveForTheLengthOfTheCall) {
  auto owner = std::make_shared<Controller>();
  std::weak_ptr<Controller> watch = owner;
  bool aliveAfterRelease = false;
  auto cb = weakCallback(owner, [&](Controller& c) {
    // Captured by reference, so this empties the test's own pointer; the callback's temporary hold
    // then keeps c valid until the closure returns.
    owner.reset();  // the last outside reference goes away mid-call
    aliveAfterRelease = !watch.expired();
    c.refresh();    // still safe
  });
  cb();
  EXPECT_TRUE(aliveAfterRelease);
  EXPECT_TRUE(watch.expired());
}

TEST(WeakCallbackTest, ATimerHoldingItsOwnerWeaklyStopsMattering) {
  ManualScheduler sched;
  auto owner = std::make_shared<Controller>();
  std::weak_ptr<Controller> watch = owner;
  int counter = 0;
  // Captured by value: the closure counts in its own copy, so three firings in 0.3 at 0.1 apart
  // give 1, 2, 3.
  sched.addTimer(0.1, true, weakCallback(owner, [counter](Controller& c) mutable {
    c.refreshes = ++counter;  // a mutable closure keeps its state between calls
  }), LoopMode::Common);
  sched.advance(0.3);
  EXPECT_EQ(owner->refreshes, 3);
  owner.reset();
  EXPECT_TRUE(watch.expired()) << "the timer must not keep its owner alive";
  sched.advance(0.3);
}

}  // namespace
}  // namespace gp
