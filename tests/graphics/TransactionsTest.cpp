/*
 * Checks how transactions group layer animations, hand down their settings and report completions,
 * all on a clock the tests move by hand. Animations are added to a layer through the transaction
 * object, time is advanced, and a flush then runs whatever has fallen due. Completions append to a
 * shared log, so its contents show both which ones ran and in what order. Without a flush, moving
 * the clock alone reports nothing.
 */
#include <gtest/gtest.h>

#include "platform/graphics/BasicAnimation.h"
#include "platform/graphics/Transactions.h"

namespace gp {
namespace {

class TransactionsTest : public ::testing::Test {
 protected:
  // Read through the lambda given to `tx`, so assigning a new value is all it takes to move time;
  // nothing sleeps.
  double now = 100;
  Transactions tx{[this] { return now; }};
  std::shared_ptr<Layer> layer = Layer::create();
  std::vector<std::string> log;

  // With a tag, the completion logs "tag:done" for a finished run and "tag:cut" for an interrupted
  // one; without a tag it logs nothing.
  BasicAnimation fade(double seconds, const char* tag = nullptr) {
    BasicAnimation a = BasicAnimation::fromTo("opacity", 0.0, 1.0, seconds);
    if (tag)
      a.completion = [this, tag](bool finished) { log.push_back(std::string(tag) + (finished ? ":done" : ":cut")); };
    return a;
  }
};

TEST_F(TransactionsTest, CompletionWaitsForEveryAnimationOfTheTransaction) {
  tx.begin();
  tx.setCompletion([this] { log.push_back("group"); });
  tx.addAnimation(layer, fade(1, "short"), "a");
  tx.addAnimation(layer, fade(2, "long"), "b");
  tx.commit();
  EXPECT_EQ(tx.flush(), 0);
  // The earliest end counts: 100 + 1 for "short", not 102 for "long".
  EXPECT_EQ(tx.nextDueTime(), 101);
  now = 101;
  EXPECT_EQ(tx.flush(), 1);
  EXPECT_EQ(log, (std::vector<std::string>{"short:done"}));
  EXPECT_FALSE(layer->animation("a"));  // removed on completion
  now = 102.5;
  tx.flush();
  // The group's completion comes after that of the last animation it waited for, though both run
  // in the same flush.
  EXPECT_EQ(log, (std::vector<std::string>{"short:done", "long:done", "group"}));
  EXPECT_FALSE(tx.hasPending());
  EXPECT_FALSE(tx.nextDueTime());
}

TEST_F(TransactionsTest, RemovingOrReplacingAnAnimationReportsItUnfinished) {
  tx.addAnimation(layer, fade(5, "removed"), "a");
  tx.addAnimation(layer, fade(5, "replaced"), "b");
  layer->removeAnimation("a");
  tx.addAnimation(layer, fade(5, "new"), "b");
  EXPECT_EQ(tx.nextDueTime(), now);  // due at once
  tx.flush();
  EXPECT_EQ(log, (std::vector<std::string>{"removed:cut", "replaced:cut"}));
  // A layer that goes away takes its animations with it.
  layer.reset();
  // The transactions must not keep the layer alive: otherwise "new" would run on until 105 instead
  // of being cut now.
  tx.flush();
  EXPECT_EQ(log.back(), "new:cut");
}

TEST_F(TransactionsTest, AnEmptyTransactionCompletesOnTheNextFlushNotInsideCommit) {
  {
    // The scope commits when it is destroyed, so the inner braces put the commit before the check
    // that the log is still empty.
    TransactionScope scope(tx);
    tx.setCompletion([this] { log.push_back("empty"); });
  }
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(tx.flush(), 1);
  EXPECT_EQ(log, (std::vector<std::string>{"empty"}));
  tx.commit();  // unbalanced: ignored
  EXPECT_EQ(tx.flush(), 0);
}

TEST_F(TransactionsTest, NestedTransactionsInheritAndOuterOnesWaitForInnerAnimations) {
  tx.begin();
  tx.setAnimationDuration(0.16);
  tx.setCompletion([this] { log.push_back("outer"); });
  tx.begin();
  EXPECT_EQ(tx.animationDuration(), 0.16);
  tx.setCompletion([this] { log.push_back("inner"); });
  BasicAnimation a = fade(0);  // no duration: takes the transaction's
  tx.addAnimation(layer, a, "a");
  tx.commit();
  EXPECT_EQ(layer->animation("a")->duration, 0.16);
  tx.addAnimation(layer, fade(1), "b");
  tx.commit();
  EXPECT_FALSE(tx.isOpen());
  EXPECT_EQ(tx.animationDuration(), Transactions::kDefaultDuration);
  // Past the end of "a" at 100.16 but before that of "b" at 101, so the inner completion is due
  // while the outer one still waits.
  now = 100.2;
  tx.flush();
  EXPECT_EQ(log, (std::vector<std::string>{"inner"}));
  now = 101;
  tx.flush();
  EXPECT_EQ(log, (std::vector<std::string>{"inner", "outer"}));
}

TEST_F(TransactionsTest, AnimateValueSetsTheModelAndAnimatesUnlessActionsAreDisabled) {
  layer->opacity = 1;
  tx.begin();
  tx.setAnimationDuration(1);
  tx.setAnimationTimingFunction(TimingFunction::linear());
  ASSERT_TRUE(tx.animateValue(layer, "opacity", 0.0));
  tx.commit();
  // The model value jumps to its target at once; only the presentation value moves, and a quarter
  // of the way from 1 to 0 it reads 0.75.
  EXPECT_EQ(layer->opacity, 0);
  EXPECT_NEAR(std::get<double>(*layer->presentationValue("opacity", 100.25)), 0.75, 1e-9);

  // Retargeting mid-way starts from what is shown.
  now = 100.5;
  tx.begin();
  tx.setAnimationDuration(1);
  tx.setAnimationTimingFunction(TimingFunction::linear());
  tx.animateValue(layer, "opacity", 1.0);
  tx.commit();
  // The model already held 0 here, so starting from it would show 0 instead of the 0.5 on screen.
  EXPECT_NEAR(std::get<double>(*layer->presentationValue("opacity", 100.5)), 0.5, 1e-9);

  tx.begin();
  tx.setDisableActions(true);
  EXPECT_TRUE(tx.disableActions());
  tx.animateValue(layer, "cornerRadius", 8.0);
  tx.commit();
  EXPECT_EQ(layer->cornerRadius, 8);
  EXPECT_FALSE(layer->animation("cornerRadius"));
  EXPECT_FALSE(tx.animateValue(layer, "noSuchPath", 1.0));
}

TEST_F(TransactionsTest, CompletionsMayStartNewAnimations) {
  BasicAnimation first = fade(1);
  // Runs in the middle of a flush, so adding to the pending work must be possible there. "second"
  // starts at 101 and therefore ends at 102.
  first.completion = [this](bool) { tx.addAnimation(layer, fade(1, "second"), "again"); };
  tx.addAnimation(layer, first, "first");
  now = 101;
  tx.flush();
  EXPECT_TRUE(layer->animation("again"));
  now = 102;
  tx.flush();
  EXPECT_EQ(log, (std::vector<std::string>{"second:done"}));
}

TEST_F(TransactionsTest, EndlessAnimationsNeverFallDueAndKeptOnesStay) {
  BasicAnimation loop = fade(1);
  loop.repeatCount = kRepeatForever;
  tx.addAnimation(layer, loop, "loop");
  // A loop has no end to wait for, so it must not give the owner a time to wake up.
  EXPECT_FALSE(tx.nextDueTime());
  BasicAnimation kept = fade(1, "kept");
  kept.removedOnCompletion = false;
  kept.fillMode = FillMode::Forwards;
  tx.addAnimation(layer, kept, "kept");
  now = 200;
  tx.flush();
  EXPECT_EQ(log, (std::vector<std::string>{"kept:done"}));
  // Reporting completion and leaving the layer are separate: "kept" is reported once due but
  // stays, as it is not removed on completion.
  EXPECT_TRUE(layer->animation("kept"));
  EXPECT_TRUE(layer->animation("loop"));
}

TEST_F(TransactionsTest, ThePendingHookHearsEveryNewWaitButNothingDuringAFlush) {
  int heard = 0;
  tx.setPendingHook([&] { ++heard; });
  tx.addAnimation(layer, fade(1), "a");  // outside a transaction: its own completion waits
  EXPECT_EQ(heard, 1);
  tx.begin();
  tx.setCompletion([this] {
    // A completion that starts another animation: the owner looks at the
    // next due time after the flush instead of hearing the hook.
    tx.addAnimation(layer, fade(1), "again");
  });
  tx.addAnimation(layer, fade(1), "b");
  tx.commit();
  EXPECT_EQ(heard, 3);  // the animation, then the committed completion
  tx.begin();
  tx.commit();  // nothing waits on a transaction without a completion
  EXPECT_EQ(heard, 3);
  now = 101;
  tx.flush();
  EXPECT_EQ(heard, 3);
  EXPECT_TRUE(layer->animation("again"));
  // Both fades end at 101, so the group's completion adds "again" within that flush. The hook
  // stays silent, and only this due time, 101 + 1, tells the owner when to flush next.
  EXPECT_EQ(tx.nextDueTime(), 102);
}

}  // namespace
}  // namespace gp
