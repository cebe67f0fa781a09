// The app controller lives on the main thread and the scan work on the scan
// queue: a call from anywhere else stops the program at once.
#include <gtest/gtest.h>

#include "tests/core/AppControllerFixture.h"
#include "tests/core/AppControllerPeer.h"
#include "tests/support/ThreadCheckTests.h"

namespace gp {
namespace {

class CoreThreadRulesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::requireThreadChecks();
    if (IsSkipped()) return;
    h.build();
    h.app->applicationDidFinishLaunching();
    h.loop.runUntilIdle();
  }
  test::AppHarness h;
};

TEST_F(CoreThreadRulesTest, TheControllerStopsACallFromAnotherThread) {
  using test::fromAnotherThread;
  EXPECT_DEATH(fromAnotherThread([&] { h.app->refresh(); }), "main thread only");
  EXPECT_DEATH(fromAnotherThread([&] { (void)h.app->rows(); }), "main thread only");
  EXPECT_DEATH(fromAnotherThread([&] { h.app->renderRows(); }), "main thread only");
  // requestForceAXScan is meant for any thread.
  fromAnotherThread([&] { h.app->requestForceAXScan(); });
}

TEST_F(CoreThreadRulesTest, TheScanRunsOnlyOnTheScanQueue) {
  EXPECT_DEATH((void)AppControllerPeer::scanWork(*h.app).scan(), "runs only on its serial queue");
}

}  // namespace
}  // namespace gp
