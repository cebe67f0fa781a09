// Smooth scrolling over XInput 2 values as servers send them: valuator
// totals turned into points at one notch a increment, the first values after
// an entry or a change of device only counted from, the server's emulated
// wheel presses recognised by their time, and the events' bytes read as xcb
// lays them out.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/x11/xcb/ScrollValuators.h"
#include "platform/x11/xcb/SmoothScroll.h"

namespace gp::x11 {
namespace {

constexpr double kNotch = 50;
constexpr uint16_t kMaster = 2, kWheelMouse = 10, kTouchpad = 11;

ValuatorMotion motion(uint32_t time, std::vector<std::pair<uint16_t, double>> values, uint16_t source = kWheelMouse) {
  return {kMaster, source, time, std::move(values)};
}

TEST(SmoothScroll, TurnsValuatorChangesIntoPointsAtOneNotchAnIncrement) {
  struct Case {
    const char* name;
    std::vector<ScrollAxis> axes;
    std::vector<std::vector<std::pair<uint16_t, double>>> values;  // the first only sets the start
    double dx, dy;                                                 // the sum of every delta
  } cases[] = {
      // A wheel counted in degrees, 15 a notch: one notch down moves the content up.
      {"wheel down one notch", {{3, false, 15}}, {{{3, 100}}, {{3, 115}}}, 0, -kNotch},
      {"wheel up two notches", {{3, false, 15}}, {{{3, 100}}, {{3, 85}}, {{3, 70}}}, 0, 2 * kNotch},
      // A touchpad sends fractions of an increment.
      {"touchpad quarters", {{3, false, 1}}, {{{3, 0}}, {{3, 0.25}}, {{3, 0.5}}}, 0, -kNotch / 2},
      {"horizontal to the right", {{2, true, 1}, {3, false, 1}}, {{{2, 5}}, {{2, 6}}}, -kNotch, 0},
      {"both axes in one event", {{2, true, 1}, {3, false, 1}}, {{{2, 0}, {3, 0}}, {{2, -1}, {3, 0.5}}},
       kNotch, -kNotch / 2},
      // An inverted axis gives a negative increment.
      {"inverted axis", {{3, false, -1}}, {{{3, 0}}, {{3, 1}}}, 0, kNotch},
      // Pointer movement alone scrolls nothing.
      {"only x and y", {{3, false, 1}}, {{{0, 10}, {1, 10}, {3, 4}}, {{0, 11}, {1, 12}}}, 0, 0},
      {"an axis without an increment", {{3, false, 0}}, {{{3, 0}}, {{3, 4}}}, 0, 0},
      {"no scroll axes", {}, {{{3, 0}}, {{3, 4}}}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SmoothScroll s(kNotch);
    s.setAxes(kMaster, c.axes);
    ScrollDelta sum;
    uint32_t time = 1000;
    for (const auto& values : c.values)
      if (auto d = s.motion(motion(++time, values))) {
        sum.dx += d->dx;
        sum.dy += d->dy;
      }
    EXPECT_DOUBLE_EQ(sum.dx, c.dx);
    EXPECT_DOUBLE_EQ(sum.dy, c.dy);
  }
}

// Counting starts anew after an entry, a device change and a change of the
// physical device behind the pointer; the wheel presses the server makes
// from a motion already scrolled by are recognised by their time, and those
// of a motion that only set the start are not (so they still scroll).
TEST(SmoothScroll, StartsCountingAgainAndKnowsTheServersOwnWheelPresses) {
  SmoothScroll s(kNotch);
  s.setAxes(kMaster, {{3, false, 1}});
  EXPECT_TRUE(s.scrollsSmoothly(kMaster));
  EXPECT_FALSE(s.scrollsSmoothly(7));

  EXPECT_FALSE(s.motion(motion(10, {{3, 40}})));
  EXPECT_FALSE(s.isEmulated(10));
  auto d = s.motion(motion(11, {{3, 41}}));
  ASSERT_TRUE(d);
  EXPECT_DOUBLE_EQ(d->dy, -kNotch);
  EXPECT_TRUE(s.isEmulated(11));
  EXPECT_FALSE(s.isEmulated(12));

  // Scrolled elsewhere meanwhile: the jump from 41 to 90 is not ours.
  s.reset();
  EXPECT_FALSE(s.motion(motion(20, {{3, 90}})));
  EXPECT_FALSE(s.isEmulated(20));
  ASSERT_TRUE(s.motion(motion(21, {{3, 91}})));

  // The touchpad takes over the pointer with totals of its own.
  EXPECT_FALSE(s.motion(motion(30, {{3, 5000}}, kTouchpad)));
  d = s.motion(motion(31, {{3, 4999.5}}, kTouchpad));
  ASSERT_TRUE(d);
  EXPECT_DOUBLE_EQ(d->dy, kNotch / 2);

  // The device changed its axes: the vertical one is now valuator 4.
  s.setAxes(kMaster, {{4, false, 2}});
  EXPECT_FALSE(s.motion(motion(40, {{4, 0}}, kTouchpad)));
  d = s.motion(motion(41, {{4, 2}, {3, 7000}}, kTouchpad));
  ASSERT_TRUE(d);
  EXPECT_DOUBLE_EQ(d->dy, -kNotch);
}

xcb_input_fp3232_t fp3232(double v) {
  const auto whole = static_cast<int32_t>(v >= 0 ? v : v - 1);
  return {whole, static_cast<uint32_t>((v - whole) * 4294967296.0)};
}

// An XI_Motion event in xcb's layout: the fixed part, the button mask, the
// valuator mask, then one value for every set bit in the mask's order.
TEST(ScrollValuators, ReadsTheValuatorsOfAMotionEventByNumber) {
  xcb_input_motion_event_t head{};
  head.event_type = XCB_INPUT_MOTION;
  head.deviceid = kMaster;
  head.sourceid = kTouchpad;
  head.time = 4242;
  head.buttons_len = 1;
  head.valuators_len = 2;  // valuators 0, 1, 3 and 33 are set
  std::vector<uint32_t> words = {0, (1u << 0) | (1u << 1) | (1u << 3), 1u << 1};
  std::vector<xcb_input_fp3232_t> values = {fp3232(640.5), fp3232(400), fp3232(-2.25), fp3232(7)};
  std::vector<uint8_t> bytes(sizeof head + words.size() * 4 + values.size() * sizeof(xcb_input_fp3232_t));
  std::memcpy(bytes.data(), &head, sizeof head);
  std::memcpy(bytes.data() + sizeof head, words.data(), words.size() * 4);
  std::memcpy(bytes.data() + sizeof head + words.size() * 4, values.data(), values.size() * sizeof(xcb_input_fp3232_t));

  ValuatorMotion m = valuatorsOf(*reinterpret_cast<const xcb_input_motion_event_t*>(bytes.data()));
  EXPECT_EQ(m.device, kMaster);
  EXPECT_EQ(m.source, kTouchpad);
  EXPECT_EQ(m.time, 4242u);
  using V = std::vector<std::pair<uint16_t, double>>;
  EXPECT_EQ(m.values, (V{{0, 640.5}, {1, 400}, {3, -2.25}, {33, 7}}));
}

// A device's classes as XIQueryDevice and XI_DeviceChanged give them: only
// the scroll classes are axes, with their orientation and increment.
TEST(ScrollValuators, FindsTheScrollAxesAmongADevicesClasses) {
  xcb_input_valuator_class_t x{};
  x.type = XCB_INPUT_DEVICE_CLASS_TYPE_VALUATOR;
  x.len = sizeof x / 4;
  x.number = 0;
  xcb_input_scroll_class_t horizontal{}, vertical{}, unknown{};
  horizontal.type = vertical.type = unknown.type = XCB_INPUT_DEVICE_CLASS_TYPE_SCROLL;
  horizontal.len = vertical.len = unknown.len = sizeof horizontal / 4;
  horizontal.number = 2;
  horizontal.scroll_type = XCB_INPUT_SCROLL_TYPE_HORIZONTAL;
  horizontal.increment = fp3232(120);
  vertical.number = 3;
  vertical.scroll_type = XCB_INPUT_SCROLL_TYPE_VERTICAL;
  vertical.increment = fp3232(-1.5);
  unknown.number = 4;
  unknown.scroll_type = 9;
  unknown.increment = fp3232(1);
  std::vector<uint8_t> bytes;
  auto append = [&bytes](const auto& c) {
    const auto* p = reinterpret_cast<const uint8_t*>(&c);
    bytes.insert(bytes.end(), p, p + sizeof c);
  };
  append(x);
  append(horizontal);
  append(unknown);
  append(vertical);

  xcb_input_device_class_iterator_t it{reinterpret_cast<xcb_input_device_class_t*>(bytes.data()), 4, 0};
  std::vector<ScrollAxis> axes = scrollAxesIn(it);
  ASSERT_EQ(axes.size(), 2u);
  EXPECT_EQ(axes[0].valuator, 2);
  EXPECT_TRUE(axes[0].horizontal);
  EXPECT_DOUBLE_EQ(axes[0].increment, 120);
  EXPECT_EQ(axes[1].valuator, 3);
  EXPECT_FALSE(axes[1].horizontal);
  EXPECT_DOUBLE_EQ(axes[1].increment, -1.5);
}

}  // namespace
}  // namespace gp::x11
