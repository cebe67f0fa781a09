/*
 * Exercises a notification centre driven by a hand-stepped scheduler. Observers append tagged
 * lines to a shared log, so comparing the log checks both who was called and in what order. Posts
 * made on the test's own thread reach observers inside post(), while posts from other threads wait
 * until the scheduler is run. An observation lasts no longer than its token, so the tests hold
 * tokens in local variables while they post.
 */
#include "platform/foundation/NotificationCenter.h"

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/foundation/ManualScheduler.h"

namespace gp {
namespace {

enum class DisplayKey { statusLabels, modelLabel };

class NotificationCenterTest : public ::testing::Test {
 protected:
  // The closure owns a copy of the tag but reaches the log through `this`. A caller must keep the
  // returned token, since dropping it ends the observation.
  ObserverToken record(std::string name, std::string tag) {
    return center.observe(std::move(name), [this, tag](const Notification& n) { log.push_back(tag + ":" + n.name); });
  }

  ManualScheduler sched;
  // Built from `sched`, so it must stay declared after it: members are initialised in declaration
  // order and destroyed in reverse.
  NotificationCenter center{sched};
  std::vector<std::string> log;
};

TEST_F(NotificationCenterTest, MainThreadPostsReachObserversByNameBeforePostReturns) {
  auto a = record("AppSettingsDidChange", "a");
  auto b = record("AppSettingsThemeDidChange", "b");
  auto all = record("", "all");
  auto a2 = record("AppSettingsDidChange", "a2");
  center.post("AppSettingsDidChange");
  center.post("AppSettingsThemeDidChange");
  center.post("Unobserved");
  // Observers run in the order they were registered, whatever name they asked for: `all` was added
  // between `a` and `a2`, so it logs between them.
  EXPECT_EQ(log, (std::vector<std::string>{"a:AppSettingsDidChange", "all:AppSettingsDidChange",
                                           "a2:AppSettingsDidChange", "b:AppSettingsThemeDidChange",
                                           "all:AppSettingsThemeDidChange", "all:Unobserved"}));
  EXPECT_EQ(sched.pendingMainTasks(), 0u);
}

TEST_F(NotificationCenterTest, ObjectsArriveTypedOrAbsent) {
  std::vector<std::optional<DisplayKey>> keys;
  std::vector<bool> hadObject;
  auto t = center.observe("AppSettingsDidChange", [&](const Notification& n) {
    hadObject.push_back(n.object.has_value());
    // Null means either no object or one of another type. `hadObject` tells the two apart: the
    // string post gives true there but no key.
    const DisplayKey* k = n.objectAs<DisplayKey>();
    keys.push_back(k ? std::optional(*k) : std::nullopt);
  });
  center.post("AppSettingsDidChange", DisplayKey::modelLabel);
  center.post("AppSettingsDidChange");
  center.post("AppSettingsDidChange", std::string("not a key"));
  EXPECT_EQ(keys, (std::vector<std::optional<DisplayKey>>{DisplayKey::modelLabel, std::nullopt, std::nullopt}));
  EXPECT_EQ(hadObject, (std::vector<bool>{true, false, true}));
}

TEST_F(NotificationCenterTest, PostsFromOtherThreadsAreDeliveredOnTheMainLoop) {
  std::vector<std::thread::id> deliveredOn;
  // The vector needs no lock, because the callback is expected to run only on this thread, inside
  // runUntilIdle().
  auto t = center.observe("AppSettingsDidChange", [&](const Notification&) {
    deliveredOn.push_back(std::this_thread::get_id());
  });
  std::vector<std::thread> posters;
  for (int i = 0; i < 4; ++i) {
    posters.emplace_back([&] {
      for (int k = 0; k < 50; ++k) center.post("AppSettingsDidChange");
    });
  }
  // Joining first makes sure all 4 x 50 = 200 posts are queued before the scheduler runs.
  for (auto& p : posters) p.join();
  EXPECT_TRUE(deliveredOn.empty()) << "nothing is delivered off the main thread";
  sched.runUntilIdle();
  ASSERT_EQ(deliveredOn.size(), 200u);
  for (auto id : deliveredOn) ASSERT_EQ(id, std::this_thread::get_id());
}

TEST_F(NotificationCenterTest, TokensRemoveOnDestructionExplicitlyAndWhenReplaced) {
  {
    auto scoped = record("N", "scoped");
    EXPECT_TRUE(scoped.isActive());
    EXPECT_EQ(center.observerCount(), 1u);
  }
  auto explicitOne = record("N", "explicit");
  center.remove(explicitOne);
  EXPECT_FALSE(explicitOne.isActive());
  explicitOne.remove();  // twice is harmless

  auto moved = record("N", "first");
  ObserverToken holder = std::move(moved);
  EXPECT_FALSE(moved.isActive());
  EXPECT_TRUE(holder.isActive());
  // The right side is evaluated first, so "second" is registered before the assignment ends
  // "first".
  holder = record("N", "second");  // replacing a token ends its observation

  center.post("N");
  EXPECT_EQ(log, std::vector<std::string>{"second:N"});
  EXPECT_EQ(center.observerCount(), 1u);
}

TEST_F(NotificationCenterTest, RemovalDuringDeliveryTakesEffectAtOnce) {
  // Declared ahead of the closures that name them; they stay empty until assigned below.
  ObserverToken second;
  ObserverToken self;
  ObserverToken added;
  auto first = center.observe("N", [&](const Notification&) {
    log.push_back("first");
    second.remove();  // an observer later in this delivery
    if (!added.isActive()) added = record("N", "added");  // joins from the next post on
  });
  second = record("N", "second");
  self = center.observe("N", [&](const Notification&) {
    log.push_back("self");
    self.remove();  // its own closure stays alive until it returns
  });
  center.post("N");
  center.post("N");
  // In the first post `first` removes `second` and adds `added`, then `self` removes itself. That
  // leaves `first` and `added` for the second post.
  EXPECT_EQ(log, (std::vector<std::string>{"first", "self", "first", "added:N"}));
}

TEST_F(NotificationCenterTest, NestedPostsAreDeliveredInPlace) {
  auto outer = center.observe("Theme", [&](const Notification&) {
    log.push_back("theme begins");
    center.post("Language");
    log.push_back("theme ends");
  });
  auto inner = record("Language", "inner");
  center.post("Theme");
  EXPECT_EQ(log, (std::vector<std::string>{"theme begins", "inner:Language", "theme ends"}));
}

TEST(NotificationCenterLifetimeTest, TokensAndPendingPostsMayOutliveTheCentre) {
  ManualScheduler sched;
  int calls = 0;
  ObserverToken token;
  {
    NotificationCenter center(sched);
    token = center.observe("N", [&](const Notification&) { ++calls; });
    // Posting from another thread leaves the delivery queued in `sched`, which is declared outside
    // the block so that it outlives the centre.
    std::thread([&] { center.post("N"); }).join();
  }
  sched.runUntilIdle();  // the queued delivery finds the centre gone
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(token.isActive());
  token.remove();
}

}  // namespace
}  // namespace gp
