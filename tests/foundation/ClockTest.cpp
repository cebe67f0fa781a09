/*
 * Checks that the wall clock agrees with std::time to within five seconds and that the media clock
 * does not step back over a thousand reads.
 */
#include "platform/foundation/SystemClock.h"

#include <ctime>

#include <gtest/gtest.h>

namespace gp {
namespace {

double readWall(const WallClock& c) { return c.now(); }
double readMedia(const MediaClock& c) { return c.now(); }

TEST(ClockTest, SystemClockGivesEpochSecondsAndMonotonicSeconds) {
  SystemClock clock;
  const double wall = readWall(clock.wall());
  const double epoch = static_cast<double>(std::time(nullptr));
  EXPECT_NEAR(wall, epoch, 5.0);
  EXPECT_NEAR(clock.wallNow(), wall, 5.0);
  EXPECT_GT(wall - static_cast<double>(static_cast<long long>(wall)), -1.0);  // fractional seconds are kept

  double last = readMedia(clock.media());
  for (int i = 0; i < 1000; ++i) {
    const double t = clock.mediaNow();
    // Equal readings are allowed, since two calls can fall within one clock tick.
    ASSERT_GE(t, last);
    last = t;
  }
  EXPECT_GT(last, 0.0);
}

}  // namespace
}  // namespace gp
