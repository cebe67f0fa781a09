#include "platform/foundation/WeakPtr.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace gp {
namespace {

struct Panel {
  int closes = 0;
  std::string last;
  std::vector<std::string>* log = nullptr;
  ~Panel() {
    if (log) log->push_back("panel gone");
  }
  WeakPtrFactory<Panel> weak_{this};
};

TEST(WeakPtrTest, PointersAndCallbacksGoDeadWithTheirOwner) {
  std::function<void()> close;
  std::function<void(const std::string&)> name;
  std::function<int()> count;
  std::function<void()> capturing;
  WeakPtr<Panel> pointer;
  {
    Panel panel;
    pointer = panel.weak_.weakPtr();
    close = panel.weak_.bind([](Panel& p) { ++p.closes; });
    name = panel.weak_.bind([](Panel& p, const std::string& s) { p.last = s; });
    count = panel.weak_.bind([](Panel& p) { return p.closes + 40; });
    Panel* raw = &panel;
    capturing = panel.weak_.bind([raw] { ++raw->closes; });

    close();
    capturing();
    name("needs");
    EXPECT_EQ(panel.closes, 2);
    EXPECT_EQ(panel.last, "needs");
    EXPECT_EQ(count(), 42);
    EXPECT_EQ(pointer.get(), &panel);
    EXPECT_TRUE(panel.weak_.hasWeakPtrs());
  }
  // The owner is gone: nothing runs, not even through a raw pointer the
  // closure holds, and a value-returning callback gives the default.
  EXPECT_EQ(pointer.get(), nullptr);
  EXPECT_FALSE(pointer);
  close();
  capturing();
  name("done");
  EXPECT_EQ(count(), 0);
}

TEST(WeakPtrTest, InvalidatingLetsEarlierPointersGoAndLaterOnesLive) {
  Panel panel;
  WeakPtr<Panel> early = panel.weak_.weakPtr();
  auto earlyClose = panel.weak_.bind([](Panel& p) { ++p.closes; });
  panel.weak_.invalidateWeakPtrs();
  EXPECT_FALSE(early);
  EXPECT_FALSE(earlyClose.ownerAlive());
  earlyClose();
  EXPECT_EQ(panel.closes, 0);
  EXPECT_FALSE(panel.weak_.hasWeakPtrs());

  WeakPtr<Panel> later = panel.weak_.weakPtr();
  EXPECT_EQ(later.get(), &panel);
  panel.weak_.bind([](Panel& p) { ++p.closes; })();
  EXPECT_EQ(panel.closes, 1);
}

TEST(WeakPtrTest, ACallbackNeverKeepsASharedOwnerAlive) {
  std::vector<std::string> log;
  auto panel = std::make_shared<Panel>();
  panel->log = &log;
  std::function<std::optional<int>()> closes = panel->weak_.bind([](Panel& p) -> std::optional<int> {
    return p.closes;
  });
  EXPECT_EQ(closes(), 0);
  panel.reset();
  EXPECT_EQ(log, std::vector<std::string>{"panel gone"});
  EXPECT_EQ(closes(), std::nullopt);
}

// A pointer may travel to another thread and back; only its owner's thread
// looks at it. A factory that never handed one out may go on any thread, and
// after an invalidation the next pointer belongs to whoever hands it out.
TEST(WeakPtrTest, PointersTravelButAreLookedAtOnlyWhereTheyWereHandedOut) {
  Panel panel;
  WeakPtr<Panel> carried;
  std::thread([&, pointer = panel.weak_.weakPtr()] { carried = pointer; }).join();
  EXPECT_EQ(carried.get(), &panel);

  auto quiet = std::make_unique<Panel>();
  std::thread([&] { quiet.reset(); }).join();
  EXPECT_EQ(quiet, nullptr);

  Panel worker;
  WeakPtr<Panel> fromWorker;
  std::thread([&] {
    fromWorker = worker.weak_.weakPtr();
    EXPECT_EQ(fromWorker.get(), &worker);
    worker.weak_.invalidateWeakPtrs();
    EXPECT_EQ(fromWorker.get(), nullptr);
  }).join();
  WeakPtr<Panel> later = worker.weak_.weakPtr();
  EXPECT_EQ(later.get(), &worker);
}

#if GP_CHECKS
// The rule is checked: a look, a bound call, a hand-out, an invalidation or
// the owner's destruction on a thread other than the owner's stops the
// program and says why, whether the object still lives or not.
TEST(WeakPtrDeathTest, UseFromAnotherThreadStopsTheProgram) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const char* said = "GP check failed: a WeakPtr is looked at or invalidated only on the thread that handed it out";
  auto elsewhere = [](const std::function<void()>& fn) { std::thread(fn).join(); };

  Panel panel;
  WeakPtr<Panel> pointer = panel.weak_.weakPtr();
  auto close = panel.weak_.bind([](Panel& p) { ++p.closes; });
  EXPECT_DEATH(elsewhere([&] { (void)pointer.get(); }), said);
  EXPECT_DEATH(elsewhere([&] { (void)static_cast<bool>(pointer); }), said);
  EXPECT_DEATH(elsewhere([&] { close(); }), said);
  EXPECT_DEATH(elsewhere([&] { (void)panel.weak_.weakPtr(); }), said);
  EXPECT_DEATH(elsewhere([&] { panel.weak_.invalidateWeakPtrs(); }), said);
  auto owned = std::make_unique<Panel>();
  WeakPtr<Panel> toOwned = owned->weak_.weakPtr();
  EXPECT_DEATH(elsewhere([&] { owned.reset(); }), said);  // its factory goes with it

  WeakPtr<Panel> dead;
  {
    Panel shortLived;
    dead = shortLived.weak_.weakPtr();
  }
  EXPECT_DEATH(elsewhere([&] { (void)dead.get(); }), said);
  // The owner's thread is unharmed by what the children tried.
  close();
  EXPECT_EQ(panel.closes, 1);
  EXPECT_EQ(pointer.get(), &panel);
}
#endif

}  // namespace
}  // namespace gp
