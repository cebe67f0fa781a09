// Views, hosts and windows belong to the main thread: a call from another
// thread stops the program at the entry point instead of racing quietly.
#include <gtest/gtest.h>

#include "tests/support/ThreadCheckTests.h"
#include "tests/ui/WindowTestSupport.h"

namespace gp::wintest {
namespace {

using test::fromAnotherThread;

class ThreadRulesTest : public WindowFixture {
 protected:
  void SetUp() override { test::requireThreadChecks(); }
};

TEST_F(ThreadRulesTest, ViewsHostsAndWindowsStopACallFromAnotherThread) {
  auto window = titled(Rect::make(100, 100, 300, 200));
  auto view = std::make_shared<View>();
  auto child = std::make_shared<View>();
  window->setContentView(view);
  const char* rule = "called off the thread that made the object";
  const std::vector<std::pair<const char*, std::function<void()>>> calls = {
      {"a view's frame", [&] { view->setFrame(Rect::make(0, 0, 10, 10)); }},
      {"a view's subviews", [&] { view->addSubview(child); }},
      {"a view's drawing", [&] { view->setNeedsDisplay(); }},
      {"a view's layout", [&] { view->layoutSubtreeIfNeeded(); }},
      {"a host's update", [&] { window->updateIfNeeded(); }},
      {"a host's events", [&] { window->sendEvent(Event{}); }},
      {"a window's ordering", [&] { window->orderFront(); }},
      {"a window's frame", [&] { window->setFrame(Rect::make(0, 0, 50, 50)); }},
  };
  for (const auto& [what, call] : calls) {
    EXPECT_DEATH(fromAnotherThread(call), rule) << what;
  }
  // On the thread that made them, the same calls run.
  for (const auto& [what, call] : calls) call();
  EXPECT_TRUE(window->isVisible());
}

}  // namespace
}  // namespace gp::wintest
