// A hot key fires once for each time it goes down: a held key's repeats
// (as presses only, or as release-and-press pairs at one moment) do not fire
// again, and a press whose key's release never came (Xwayland, after the
// action brought another window forward) still fires.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/x11/xcb/KeyPressFilter.h"

namespace gp::x11 {
namespace {

struct Step {
  bool down;
  std::uint8_t key;
  std::uint32_t time;  // the server's milliseconds
};

constexpr std::uint8_t kN = 57, kB = 56;
constexpr Step press(std::uint8_t key, std::uint32_t t) { return {true, key, t}; }
constexpr Step release(std::uint8_t key, std::uint32_t t) { return {false, key, t}; }

TEST(KeyPressFilter, FiresOncePerPressWhateverTheReleasesDo) {
  struct Case {
    const char* what;
    std::vector<Step> steps;
    std::vector<bool> fires;  // one for each press, in order
  };
  // The keyboard repeats after 600 ms, then every 40 ms.
  const std::vector<Case> cases = {
      {"press and release, twice", {press(kN, 1000), release(kN, 1080), press(kN, 1300), release(kN, 1380)}, {true, true}},
      {"held: repeats as presses only",
       {press(kN, 1000), press(kN, 1600), press(kN, 1640), press(kN, 1680), release(kN, 1700), press(kN, 2500)},
       {true, false, false, false, true}},
      {"held: repeats as release and press at one moment",
       {press(kN, 1000), release(kN, 1600), press(kN, 1600), release(kN, 1640), press(kN, 1640), release(kN, 1700),
        press(kN, 1900)},
       {true, false, false, true}},
      {"a lost release: the next press fires", {press(kN, 1000), press(kN, 4000), release(kN, 4090)}, {true, true}},
      {"a lost release after repeats", {press(kN, 1000), press(kN, 1600), press(kN, 1640), press(kN, 9000)},
       {true, false, false, true}},
      {"a repeat a little late still counts as one", {press(kN, 1000), press(kN, 1800)}, {true, false}},
      {"other keys are apart", {press(kN, 1000), press(kB, 1010), release(kB, 1100), press(kB, 1200), press(kN, 1300)},
       {true, true, true, false}},
      {"across the clock's wrap", {press(kN, 0xFFFFFF00u), press(kN, 0x100u), press(kN, 0x1000u)}, {true, false, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    KeyPressFilter filter;
    filter.setRepeatTiming(600, 40);
    std::vector<bool> fired;
    for (const Step& s : c.steps) {
      if (s.down)
        fired.push_back(filter.press(s.key, s.time));
      else
        filter.release(s.key, s.time);
    }
    EXPECT_EQ(fired, c.fires);
  }
}

TEST(KeyPressFilter, TheLongerOfDelayAndIntervalBoundsARepeat) {
  // Slow repeats, every 1.5 s after a short delay: each is still a repeat.
  KeyPressFilter slow;
  slow.setRepeatTiming(200, 1500);
  EXPECT_TRUE(slow.press(kN, 0));
  EXPECT_FALSE(slow.press(kN, 200));
  EXPECT_FALSE(slow.press(kN, 1700));
  EXPECT_TRUE(slow.press(kN, 5000));
  // Before the keyboard's timing is known the default stays above the
  // server's own 660 ms.
  KeyPressFilter unknown;
  EXPECT_TRUE(unknown.press(kN, 0));
  EXPECT_FALSE(unknown.press(kN, 660));
  EXPECT_TRUE(unknown.press(kN, 2000));
}

}  // namespace
}  // namespace gp::x11
