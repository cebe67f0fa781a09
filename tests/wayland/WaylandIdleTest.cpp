// Idle time from the compositor's notifications, and the choice of a source
// where none answers.
#include <gtest/gtest.h>

#include "platform/foundation/ManualScheduler.h"
#include "platform/wayland/idle/CompositorIdleTime.h"
#include "platform/wayland/idle/NotifiedIdleTime.h"

namespace gp {
namespace {

TEST(IdleTransitions, GrowsFromWhenInputStoppedAndResetsOnInput) {
  ManualScheduler loop;
  wayland::IdleTransitions idle(loop.mediaClock(), 1.0);
  EXPECT_EQ(idle.secondsSinceLastInput(), 0);
  loop.advance(5);
  EXPECT_EQ(idle.secondsSinceLastInput(), 0);  // no word from the compositor: input came lately
  idle.idled();                                // a second after the last input
  EXPECT_DOUBLE_EQ(idle.secondsSinceLastInput(), 1.0);
  loop.advance(41);
  EXPECT_DOUBLE_EQ(idle.secondsSinceLastInput(), 42.0);
  idle.resumed();
  EXPECT_EQ(idle.secondsSinceLastInput(), 0);
}

TEST(CompositorIdleTime, NoSourceMeansUnavailableAndIsSaidOnce) {
  ManualScheduler loop;
  std::vector<std::string> decided;
  auto idle = wayland::CompositorIdleTime::choose({loop, loop.mediaClock(), nullptr, nullptr},
                                                  [&](const std::string& source) { decided.push_back(source); });
  // Until the choice is made the app counts the user as present.
  EXPECT_TRUE(idle->available());
  loop.runUntilIdle();
  EXPECT_EQ(decided, (std::vector<std::string>{""}));
  EXPECT_FALSE(idle->available());
  EXPECT_EQ(idle->secondsSinceLastInput(), 0);
}

}  // namespace
}  // namespace gp
