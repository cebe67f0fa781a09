/*
 * Adds animations to fresh layers and reads back what those layers present at chosen media times.
 * No clock runs: the time of adding is the last argument of addAnimation and the time of looking
 * is an argument of presentationValue, so a test can jump to any moment without waiting. The cases
 * cover timing, ticks, the ways to give end values, stacking under keys, and removal. Expected
 * values are worked out by hand, except in the looping test, which compares against the same dots
 * run without ticks.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/graphics/BasicAnimation.h"
#include "platform/graphics/Layer.h"
#include "tests/graphics/WavingDots.h"

namespace gp {
namespace {

// The result is dereferenced unchecked and read as a double, so this serves only where the layer
// has an opacity to present.
double opacityAt(const Layer& l, double t) { return std::get<double>(*l.presentationValue("opacity", t)); }

// "opacity" 0 → 1 over 2 s beginning at media time 10, on a layer whose own
// opacity is 0.5 (so "no effect" reads 0.5). Each case adjusts the timing.
TEST(AnimationTimingTest, BeginTimesRepeatsReversalsAndFillModes) {
  struct Case {
    const char* name;
    // Null leaves the base animation as it is; the loop tests for that, since calling an empty
    // std::function throws.
    std::function<void(BasicAnimation&)> setup;
    double t;
    double expected;
  };
  // Both settings are needed to hold the end value: with the fill mode alone, the animation is
  // gone once it completes and the layer's own 0.5 shows.
  auto forwards = [](BasicAnimation& a) {
    a.fillMode = FillMode::Forwards;
    a.removedOnCompletion = false;
  };
  // Reversing doubles a pass to 4 s: 13.5 is 1.5 s into the way back, so 1 - 1.5 / 2 = 0.25. On
  // ticks, 11.2 is nearest to 11.25, giving 1.25 / 2 = 0.625. The nearest tick is held within the
  // active time: 10.11 rounds to 10.0, before a begin of 10.1, and shows the start; 11.89 rounds
  // to 12, past an end of 11.9, and shows the end. Whether the animation is over goes by the real
  // time, so 11.91 already reads 0.5.
  const Case cases[] = {
      {"before the begin time", nullptr, 9, 0.5},
      {"at the begin time", nullptr, 10, 0},
      {"half way", nullptr, 11, 0.5},
      {"three quarters", nullptr, 11.5, 0.75},
      {"ended and removed", nullptr, 12, 0.5},
      {"long after", nullptr, 30, 0.5},
      {"fill forwards keeps the end", forwards, 13, 1},
      {"fill forwards is moot when removed", [](BasicAnimation& a) { a.fillMode = FillMode::Forwards; }, 13, 0.5},
      {"fill backwards shows the start early", [](BasicAnimation& a) { a.fillMode = FillMode::Backwards; }, 9, 0},
      {"fill both, early", [](BasicAnimation& a) { a.fillMode = FillMode::Both; }, 5, 0},
      {"fill both, late", [&](BasicAnimation& a) { forwards(a), a.fillMode = FillMode::Both; }, 50, 1},
      {"second repeat", [](BasicAnimation& a) { a.repeatCount = 2; }, 12.5, 0.25},
      {"after two repeats", [](BasicAnimation& a) { a.repeatCount = 2; }, 14, 0.5},
      {"fractional repeats stop part way",
       [&](BasicAnimation& a) { forwards(a), a.repeatCount = 2.5; }, 20, 0.5},
      {"autoreverse going out", [](BasicAnimation& a) { a.autoreverses = true; }, 11, 0.5},
      {"autoreverse at the turn", [](BasicAnimation& a) { a.autoreverses = true; }, 12, 1},
      {"autoreverse coming back", [](BasicAnimation& a) { a.autoreverses = true; }, 13.5, 0.25},
      {"autoreverse ends at the start",
       [&](BasicAnimation& a) { forwards(a), a.autoreverses = true; }, 20, 0},
      {"forever", [](BasicAnimation& a) { a.repeatCount = kRepeatForever; }, 10 + 2 * 1000 + 1, 0.5},
      {"forever reversing",
       [](BasicAnimation& a) { a.repeatCount = kRepeatForever, a.autoreverses = true; }, 10 + 4 * 1000 + 3, 0.5},
      {"ease in", [](BasicAnimation& a) { a.timingFunction = TimingFunction::easeIn(); }, 11, 0.3154},
      {"ease out", [](BasicAnimation& a) { a.timingFunction = TimingFunction::easeOut(); }, 11, 0.6846},
      {"default duration", [](BasicAnimation& a) { a.duration = 0; }, 10.125, 0.5},
      // At 4 a second the ticks lie a quarter second apart.
      {"on ticks, the nearest tick's value", [](BasicAnimation& a) { a.framesPerSecond = 4; }, 11.1, 0.5},
      {"on ticks, past the middle the next one's", [](BasicAnimation& a) { a.framesPerSecond = 4; }, 11.2, 0.625},
      {"on ticks, begun after the nearest tick: its start",
       [](BasicAnimation& a) { a.framesPerSecond = 4, a.beginTime = 10.1; }, 10.11, 0},
      {"on ticks, the nearest tick past its end: its end",
       [](BasicAnimation& a) { a.framesPerSecond = 4, a.duration = 1.9; }, 11.89, 1},
      {"on ticks, removed at its own end", [](BasicAnimation& a) { a.framesPerSecond = 4, a.duration = 1.9; }, 11.91,
       0.5},
  };
  for (const Case& c : cases) {
    auto layer = Layer::create();
    layer->opacity = 0.5;
    BasicAnimation a = BasicAnimation::fromTo("opacity", 0.0, 1.0, 2);
    // Set before the case's own setup runs, so that a case can move it, as the one beginning at
    // 10.1 does.
    a.beginTime = 10;
    if (c.setup) c.setup(a);
    // The adding time of 3 has no effect on the results, because the begin time is already set and
    // not zero.
    layer->addAnimation(a, "fade", 3);
    // The tolerance is this wide because the expected values of the eased cases are rounded to
    // four decimals.
    EXPECT_NEAR(opacityAt(*layer, c.t), c.expected, 1e-3) << c.name;
    EXPECT_EQ(layer->opacity, 0.5) << "the model value never changes: " << c.name;
  }
}

// Dots waving at 20 pictures a second, their waves begun between ticks: a
// frame drawn a little off a tick, in any pass of the loop, shows the very
// values of that tick in the first pass, to the bit (pictures made of them
// are found again), and those are the wave's values at the tick.
TEST(AnimationTimingTest, ALoopOnTicksShowsTheSameValuesInEveryPass) {
  // The second set has the same waves at a rate of 0, which ties them to no ticks, and so gives
  // the true value at any time.
  auto onTicks = Layer::create(), smooth = Layer::create();
  const auto dots = testing::addWavingDots(*onTicks, Color::white(1), 0.013, 20);
  const auto smoothDots = testing::addWavingDots(*smooth, Color::white(1), 0.013, 0);
  // A pass must be a whole number of ticks, 1.15 × 20 = 23, or the same tick of a later pass would
  // fall at another point of the wave.
  const double wave = 1.15;  // 23 ticks
  for (size_t d = 0; d < dots.size(); ++d) {
    // Ticks 20 to 42 are the times 1.0 to 2.1, one whole wave.
    for (int tick = 20; tick < 20 + 23; ++tick) {
      const double at = tick / 20.0;
      for (const char* path : {"position.y", "opacity"}) {
        const double first = std::get<double>(*dots[d]->presentationValue(path, at + 0.004));
        EXPECT_NEAR(first, std::get<double>(*smoothDots[d]->presentationValue(path, at)), 1e-9) << path << " " << tick;
        for (int pass : {1, 7, 400, 90000}) {
          // Odd passes look 11 ms early and even ones 17 ms late. Both are under half a tick, 25
          // ms, so the nearest tick stays the one meant.
          const double later = at + pass * wave + (pass % 2 ? -0.011 : 0.017);
          // Compared exactly, not nearly: even at pass 90000, over 100000 s in, rounding of the
          // time must not reach the value.
          EXPECT_EQ(std::get<double>(*dots[d]->presentationValue(path, later)), first)
              << path << " at tick " << tick << ", pass " << pass;
        }
      }
    }
  }
}

TEST(AnimationTimingTest, ABeginTimeOfZeroMeansWhenAdded) {
  auto layer = Layer::create();
  layer->addAnimation(BasicAnimation::fromTo("opacity", 0.0, 1.0, 1), "fade", 500);
  // Read from the layer's own animation, where the zero has been replaced by the adding time.
  EXPECT_EQ(layer->animation("fade")->beginTime, 500);
  EXPECT_NEAR(opacityAt(*layer, 500.5), 0.5, 1e-9);
}

TEST(AnimationTimingTest, FromToAndByCombinations) {
  struct Case {
    const char* name;
    std::optional<double> from, to, by;
    // With "by and to" the start is 8 - 4 = 4, so half way to 8 is 6; with "by" alone the run is
    // from 10 to 6, half way 8.
    double half;  // value half way, over a layer value of 10
  };
  const Case cases[] = {
      {"from and to", 0.0, 4.0, std::nullopt, 2},
      {"from and by", 2.0, std::nullopt, 4.0, 4},
      {"by and to", std::nullopt, 8.0, 4.0, 6},
      {"from only runs to the layer value", 0.0, std::nullopt, std::nullopt, 5},
      {"to only runs from the layer value", std::nullopt, 0.0, std::nullopt, 5},
      {"by only adds to the layer value", std::nullopt, std::nullopt, -4.0, 8},
  };
  for (const Case& c : cases) {
    auto layer = Layer::create();
    layer->cornerRadius = 10;
    BasicAnimation a("cornerRadius");
    // These test whether a value was given, not whether it is nonzero, so a "from" of 0.0 counts.
    if (c.from) a.from = *c.from;
    if (c.to) a.to = *c.to;
    if (c.by) a.by = *c.by;
    a.duration = 1;
    layer->addAnimation(a, "k", 1);
    EXPECT_NEAR(std::get<double>(*layer->presentationValue("cornerRadius", 1.5)), c.half, 1e-9) << c.name;
  }
}

TEST(AnimationTimingTest, LaterAnimationsWinAndAdditiveOnesAdd) {
  auto layer = Layer::create();
  layer->position = {10, 10};
  layer->addAnimation(BasicAnimation::fromTo("position.x", 0.0, 100.0, 1), "a", 1);
  layer->addAnimation(BasicAnimation::fromTo("position.x", 50.0, 50.0, 1), "b", 1);
  EXPECT_NEAR(std::get<double>(*layer->presentationValue("position.x", 1.5)), 50, 1e-9);
  BasicAnimation shake = BasicAnimation::fromTo("position.x", 0.0, 4.0, 1);
  // Half way it is worth 2, added to the 50 from the animations before it, hence 52.
  shake.additive = true;
  layer->addAnimation(shake, "shake", 1);
  EXPECT_NEAR(std::get<double>(*layer->presentationValue("position.x", 1.5)), 52, 1e-9);
  // Replacing an animation under the same key keeps one entry, at the end.
  layer->addAnimation(BasicAnimation::fromTo("position.x", 0.0, 0.0, 1), "a", 1);
  // The order of keys is the order of application: "a", now last and not additive, overrides both
  // "b" and the shake, so the value is 0.
  EXPECT_EQ(layer->animationKeys(), (std::vector<std::string>{"b", "shake", "a"}));
  EXPECT_NEAR(std::get<double>(*layer->presentationValue("position.x", 1.5)), 0, 1e-9);
}

TEST(AnimationTimingTest, ValuesOfTheWrongKindAreIgnored) {
  auto layer = Layer::create();
  layer->opacity = 0.7;
  layer->addAnimation(BasicAnimation::fromTo("opacity", Point{0, 0}, Point{1, 1}, 1), "bad", 1);
  layer->addAnimation(BasicAnimation::fromTo("noSuchProperty", 0.0, 1.0, 1), "unknown", 1);
  // Exact equality holds because a mismatched animation contributes nothing and the layer's own
  // value comes through untouched.
  EXPECT_EQ(std::get<double>(*layer->presentationValue("opacity", 1.5)), 0.7);
  // A path the layer doesn't know gives an empty result, even with an animation added for it.
  EXPECT_FALSE(layer->presentationValue("noSuchProperty", 1.5));
}

TEST(AnimationTimingTest, FinishedAnimationsAreDroppedOnlyWhenRemovedOnCompletion) {
  auto layer = Layer::create();
  layer->addAnimation(BasicAnimation::fromTo("opacity", 0.0, 1.0, 1), "once", 10);
  BasicAnimation kept = BasicAnimation::fromTo("opacity", 0.0, 1.0, 1);
  kept.removedOnCompletion = false;
  layer->addAnimation(kept, "kept", 10);
  BasicAnimation loop = BasicAnimation::fromTo("opacity", 0.0, 1.0, 1);
  loop.repeatCount = kRepeatForever;
  layer->addAnimation(loop, "loop", 10);
  EXPECT_EQ(layer->removeFinishedAnimations(10.5), 0u);
  // The end itself counts as finished: begun at 10 and lasting 1 s, "once" goes at exactly 11.
  // "kept" has ended too but stays, and "loop" has no end.
  EXPECT_EQ(layer->removeFinishedAnimations(11), 1u);
  EXPECT_EQ(layer->animationKeys(), (std::vector<std::string>{"kept", "loop"}));
  layer->removeAnimation("loop");
  // Removing a key that isn't there changes nothing.
  layer->removeAnimation("missing");
  EXPECT_EQ(layer->animationKeys(), (std::vector<std::string>{"kept"}));
  layer->removeAllAnimations();
  EXPECT_FALSE(layer->hasAnimations());
}

}  // namespace
}  // namespace gp
