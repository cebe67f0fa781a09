// Keys, modifiers, clicks and resources from X into our terms.
#include <gtest/gtest.h>
#include <linux/input-event-codes.h>

#include "platform/x11/ClickCounter.h"
#include "platform/x11/X11Keys.h"
#include "platform/x11/X11Resources.h"

namespace gp {
namespace {

// Runs tables and short sequences of raw X values through the input rules, with no display needed.
// Key codes are checked both ways, X's being the evdev number plus 8, and modifier state is
// reduced to our flags. Presses go in order to one counter, whose answers depend on the presses
// before. Resource text becomes a dpi, if it holds a usable one, and then a scale.
TEST(X11Keys, KeysMapByTheirPlaceToOurCodes) {
  struct Case {
    uint32_t evdev;
    uint16_t ours;
  } cases[] = {
      {KEY_ENTER, keycode::kReturn}, {KEY_KPENTER, 76},          {KEY_ESC, keycode::kEscape},
      {KEY_UP, keycode::kUpArrow},   {KEY_DOWN, keycode::kDownArrow}, {KEY_LEFT, keycode::kLeftArrow},
      {KEY_RIGHT, keycode::kRightArrow}, {KEY_TAB, keycode::kTab}, {KEY_SPACE, keycode::kSpace},
      {KEY_BACKSPACE, keycode::kDelete}, {KEY_DELETE, keycode::kForwardDelete}, {KEY_A, 0x00},
      {KEY_N, 0x2D},                 {KEY_1, 0x12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.evdev);
    EXPECT_EQ(keyCodeFromX(c.evdev + 8), c.ours);
    EXPECT_EQ(xKeycodeFor(c.ours), c.evdev + 8);
  }
  // 0 and 7 lie below the offset of 8, where a plain unsigned subtraction would wrap; 263 is evdev
  // 255, which has no code of ours.
  for (uint32_t odd : {0u, 7u, 255u + 8u, 100000u}) EXPECT_EQ(keyCodeFromX(odd), kUnknownKeyCode) << odd;
}

TEST(X11Keys, ModifierBitsMapToOurs) {
  struct Case {
    uint32_t state;
    Modifiers ours;
  } cases[] = {
      {0, 0},
      {1u << 0, modifier::kShift},
      {1u << 1, modifier::kCapsLock},
      {1u << 2, modifier::kControl},
      {1u << 3, modifier::kOption},
      {1u << 6, modifier::kCommand},
      {1u << 4, 0},  // Num Lock changes nothing we compare
      {(1u << 2) | (1u << 3) | (1u << 6) | (1u << 8), modifier::kControl | modifier::kOption | modifier::kCommand},
  };
  for (const Case& c : cases) EXPECT_EQ(modifiersFromX(c.state), c.ours) << c.state;
}

// Time is measured from the press before, not from the first: 1700 is 700 after the first press
// but 400 after the second, so it still counts three. A gap of 600 starts again at one, and so
// does a jump of 18 across or a change of button.
TEST(ClickCounter, ClicksCountOnlyWhenQuickNearAndOfTheSameButton) {
  ClickCounter clicks;
  EXPECT_EQ(clicks.press(1, 1000, 10, 10), 1);
  EXPECT_EQ(clicks.press(1, 1300, 12, 9), 2);
  EXPECT_EQ(clicks.press(1, 1700, 12, 9), 3);
  EXPECT_EQ(clicks.current(), 3);
  EXPECT_EQ(clicks.press(1, 2300, 12, 9), 1);  // too late
  EXPECT_EQ(clicks.press(1, 2400, 30, 9), 1);  // too far
  EXPECT_EQ(clicks.press(3, 2500, 30, 9), 1);  // another button
}

// The scale is the dpi over 96, held between 1 and 4: 144 gives 1.5, 72 stays at 1 and 9999 stops
// at 4. 190 comes to about 1.98 and is rounded to 2.
TEST(X11Resources, XftDpiGivesTheScale) {
  struct Case {
    const char* resources;
    std::optional<double> dpi;
    double scale;
  } cases[] = {
      {"", std::nullopt, 1},
      {"Xft.dpi:\t96\n", 96, 1},
      {"Xcursor.size: 24\nXft.dpi:\t192\nXft.antialias: 1\n", 192, 2},
      {"Xft.dpi: 144", 144, 1.5},
      {"Xft.dpi:\t190\n", 190, 2},
      {"*dpi: 192\nXft.dpi: 96\n", 96, 1},
      {"Xft.dpi: 72\n", 72, 1},
      {"Xft.dpi: 9999\n", 9999, 4},
      {"Xft.dpi: lots\n", std::nullopt, 1},
      {"Xft.dpi: -96\n", std::nullopt, 1},
      {"Xft.dpix: 192\n", std::nullopt, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.resources);
    EXPECT_EQ(xftDpi(c.resources), c.dpi);
    EXPECT_EQ(scaleForDpi(xftDpi(c.resources)), c.scale);
  }
}

}  // namespace
}  // namespace gp
