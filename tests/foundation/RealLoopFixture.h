#pragma once
// A real run loop on real time for tests of threads and descriptors. Every
// test stops its loop itself; the watchdog only keeps a broken loop or queue
// from hanging the suite.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/SystemClock.h"

namespace gp::test {

class RealLoopFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    loop.after(20.0, [this] {
      timedOut = true;
      loop.stop();
    });
  }
  void runLoop() {
    loop.run();
    ASSERT_FALSE(timedOut) << "the loop was stopped by the watchdog";
  }

  SystemClock clock;
  RunLoop loop{clock};
  bool timedOut = false;
  std::vector<std::string> log;
};

}  // namespace gp::test
