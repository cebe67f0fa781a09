/*
 * Tests how a keyframe animation turns a time into a value, always reading it through a layer.
 * Each test fills in an animation, adds it to a layer with addAnimation, then asks
 * presentationValue for the animated value at a chosen time. The first test runs a table of key
 * time, mode and timing variants against one curve. The second checks a repeating cubic run, and
 * the third checks points, colours and a list of mixed kinds.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/graphics/KeyframeAnimation.h"
#include "platform/graphics/Layer.h"

namespace gp {
namespace {

// Values [0, 1, 0.5] of "opacity" at key times [0, 0.25, 1] over 4 s from t = 0.
TEST(KeyframeAnimationTest, KeyTimesModesAndSegmentTiming) {
  // A case changes the common animation through setup, or leaves it alone when setup is null, and
  // names the value expected t seconds after the start.
  struct Case {
    const char* name;
    std::function<void(KeyframeAnimation&)> setup;
    double t;
    double expected;
  };
  // Take whole-run timing at t = 2: progress is 2 / 4 = 0.5, ease-in bends it to 0.3154, and that
  // lies in the segment from 0.25 to 1, where the value falls from 1 to 0.5, giving about 0.956.
  // Segment timing bends progress inside one segment instead: t = 0.5 is halfway through the
  // first, so the value is 0.3154 itself.
  const Case cases[] = {
      {"start", nullptr, 0, 0},
      {"inside the first segment", nullptr, 0.5, 0.5},
      {"on a key time", nullptr, 1, 1},
      {"inside the second segment", nullptr, 2.5, 0.75},
      {"discrete holds the earlier value", [](auto& a) { a.calculationMode = CalculationMode::Discrete; }, 0.9, 0},
      {"discrete switches at the key time", [](auto& a) { a.calculationMode = CalculationMode::Discrete; }, 1.1, 1},
      {"discrete with a closing key time",
       [](auto& a) {
         a.calculationMode = CalculationMode::Discrete;
         a.keyTimes = {0, 0.25, 0.5, 1};
       },
       2.5, 0.5},
      {"segment timing", [](auto& a) { a.timingFunctions = {TimingFunction::easeIn()}; }, 0.5, 0.3154},
      {"missing segment timing is linear", [](auto& a) { a.timingFunctions = {TimingFunction::easeIn()}; }, 2.5,
       0.75},
      {"whole-run timing before segments", [](auto& a) { a.timingFunction = TimingFunction::easeIn(); }, 2,
       1 - 0.5 * (0.3154 - 0.25) / 0.75},
      {"key times of the wrong count are spaced evenly", [](auto& a) { a.keyTimes = {0, 1}; }, 1, 0.5},
      {"unordered key times are spaced evenly", [](auto& a) { a.keyTimes = {0, 0.8, 0.2}; }, 2, 1},
      {"cubic passes through its values", [](auto& a) { a.calculationMode = CalculationMode::Cubic; }, 1, 1},
  };
  for (const Case& c : cases) {
    auto layer = Layer::create();
    KeyframeAnimation a("opacity");
    a.values = {0.0, 1.0, 0.5};
    a.keyTimes = {0, 0.25, 1};
    a.duration = 4;
    a.beginTime = 0.000001;  // not "when added"
    // Runs after the defaults are set, so a case can override them, and before the animation is
    // added.
    if (c.setup) c.setup(a);
    layer->addAnimation(a, "k", 0);
    EXPECT_NEAR(std::get<double>(*layer->presentationValue("opacity", c.t + 0.000001)), c.expected, 1e-3) << c.name;
  }
}

TEST(KeyframeAnimationTest, CubicModeIsSmoothAndHitsEveryKey) {
  // The pupil's dart: it rests, swings right, rests, swings left.
  double cx = 10, d = 3;
  auto layer = Layer::create();
  layer->position = {cx, 5};
  KeyframeAnimation dart("position.x");
  // Equal neighbours make the rests, where a cubic curve could otherwise overshoot. The first and
  // last values agree, so the loop joins without a jump.
  dart.values = {cx, cx + d, cx + d, cx - d, cx - d, cx};
  dart.keyTimes = {0, 0.18, 0.4, 0.58, 0.8, 1};
  dart.calculationMode = CalculationMode::Cubic;
  dart.duration = 2.4;
  dart.repeatCount = kRepeatForever;
  dart.beginTime = 100;
  layer->addAnimation(dart, "dart", 0);
  auto x = [&](double t) { return std::get<double>(*layer->presentationValue("position.x", t)); };
  // The last key is left out because its time, 102.4, is also the start of the next loop.
  for (size_t i = 0; i < dart.keyTimes.size() - 1; ++i)
    EXPECT_NEAR(x(100 + 2.4 * dart.keyTimes[i]), std::get<double>(dart.values[i]), 1e-6) << i;
  EXPECT_NEAR(x(100 + 2.4 * 3 + 2.4 * 0.18), cx + d, 1e-6);  // a later loop
  // No jumps between neighbouring samples.
  for (int i = 0; i < 240; ++i) EXPECT_LT(std::abs(x(100 + i * 0.01) - x(100 + (i + 1) * 0.01)), 0.5);
}

TEST(KeyframeAnimationTest, PointsColoursAndPathsInterpolate) {
  auto layer = Layer::create();
  KeyframeAnimation move("position");
  move.values = {Point{0, 0}, Point{10, 20}};
  move.duration = 1;
  // No begin time is set, so the animation starts at the time given here, 1, and 1.5 is halfway
  // through its one second.
  layer->addAnimation(move, "move", 1);
  EXPECT_EQ(std::get<Point>(*layer->presentationValue("position", 1.5)), (Point{5, 10}));

  KeyframeAnimation tint("backgroundColor");
  // Alpha runs from 1 to 0 while red and blue cross over. Halfway all three are 0.5, so the
  // components are blended separately and not weighted by alpha.
  tint.values = {Color::rgb(1, 0, 0), Color::rgb(0, 0, 1, 0)};
  tint.duration = 1;
  layer->addAnimation(tint, "tint", 1);
  Color c = std::get<Color>(*layer->presentationValue("backgroundColor", 1.5));
  EXPECT_NEAR(c.r, 0.5, 1e-9);
  EXPECT_NEAR(c.b, 0.5, 1e-9);
  EXPECT_NEAR(c.a, 0.5, 1e-9);

  // Mixed kinds are refused as a whole.
  KeyframeAnimation mixed("opacity");
  mixed.values = {0.0, Point{1, 1}};
  mixed.duration = 1;
  // A model value unlike either key shows that the refused animation has no effect: the lookup
  // falls back to exactly 0.3.
  layer->opacity = 0.3;
  layer->addAnimation(mixed, "mixed", 1);
  EXPECT_EQ(std::get<double>(*layer->presentationValue("opacity", 1.5)), 0.3);
}

}  // namespace
}  // namespace gp
