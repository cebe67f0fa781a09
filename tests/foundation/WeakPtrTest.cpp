#include "platform/foundation/WeakPtr.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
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

}  // namespace
}  // namespace gp
