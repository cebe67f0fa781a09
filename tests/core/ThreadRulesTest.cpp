// The app controller lives on the main thread and the scan work on the scan
// queue: a call from anywhere else stops the program at once.
#include <gtest/gtest.h>

#include <thread>

#include "tests/core/AppControllerFixture.h"

namespace gp {
namespace {

class CoreThreadRulesTest : public ::testing::Test {
 protected:
  void SetUp() override {
#if !GP_CHECKS
    GTEST_SKIP() << "the thread checks are compiled out of this build";
#endif
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    h.build();
    h.app->applicationDidFinishLaunching();
    h.loop.runUntilIdle();
  }
  test::AppHarness h;
};

TEST_F(CoreThreadRulesTest, TheControllerStopsACallFromAnotherThread) {
  auto fromAnotherThread = [](const std::function<void()>& call) { std::thread(call).join(); };
  EXPECT_DEATH(fromAnotherThread([&] { h.app->refresh(); }), "main thread only");
  EXPECT_DEATH(fromAnotherThread([&] { (void)h.app->rows(); }), "main thread only");
  EXPECT_DEATH(fromAnotherThread([&] { h.app->renderRows(); }), "main thread only");
  // requestForceAXScan is meant for any thread.
  fromAnotherThread([&] { h.app->requestForceAXScan(); });
}

TEST_F(CoreThreadRulesTest, TheScanRunsOnlyOnTheScanQueue) {
  EXPECT_DEATH((void)h.app->scanWork().scan(), "runs only on its serial queue");
}

}  // namespace
}  // namespace gp
