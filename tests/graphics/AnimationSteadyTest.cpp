// Where an animation's effect holds still: before it begins, after it ends,
// and where its values rest (a key frame repeated, a member of a group done
// before the group). What it reports must never be longer than the truth,
// and where a value rests it must see the rest.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "platform/graphics/AnimationGroup.h"
#include "platform/graphics/BasicAnimation.h"
#include "platform/graphics/KeyframeAnimation.h"
#include "platform/graphics/Layer.h"

namespace gp {
namespace {

KeyframeAnimation keyframes(const char* path, std::vector<double> values, std::vector<double> times, double d) {
  KeyframeAnimation a{path};
  for (double v : values) a.values.emplace_back(v);
  a.keyTimes = std::move(times);
  a.duration = d;
  return a;
}

// A dot's wave: it rises and brightens in the first third of each pass and
// rests for the rest, eased in and out.
AnimationGroup wave() {
  AnimationGroup g;
  const std::vector<double> times{0, 0.16, 0.32, 1};
  g.add(keyframes("position.y", {5, 8, 5, 5}, times, 0)).add(keyframes("opacity", {0.45, 1, 0.45, 0.45}, times, 0));
  g.duration = 1.15;
  g.timingFunction = TimingFunction::easeInEaseOut();
  g.repeatCount = kRepeatForever;
  g.beginTime = 0.5;
  return g;
}

// What the layer shows of the paths the cases animate.
std::vector<double> shown(const Layer& l, double t) {
  std::vector<double> out;
  for (const char* path : {"opacity", "position.y", "cornerRadius"})
    out.push_back(std::get<double>(*l.presentationValue(path, t)));
  return out;
}

struct SteadyCase {
  const char* what;
  std::function<void(Layer&, double framesPerSecond)> add;
  bool rests;  // whether its value holds still somewhere in its active time
};

// Animations of the kinds the app runs, each active from 1 s to at least 4 s.
std::vector<SteadyCase> restingCases() {
  auto on = [](const Animation& a) {
    std::shared_ptr<const Animation> kept = a.clone();
    return [kept](Layer& l, double framesPerSecond) {
      std::unique_ptr<Animation> at = kept->clone();
      at->framesPerSecond = framesPerSecond;
      l.addAnimation(*at, "a", 0);
    };
  };
  AnimationGroup waving = wave();
  KeyframeAnimation linear = keyframes("opacity", {0.2, 0.2, 1, 1, 0.5}, {0, 0.3, 0.5, 0.7, 1}, 2);
  linear.beginTime = 1;
  linear.repeatCount = 2;
  KeyframeAnimation cubic = keyframes("opacity", {0.2, 0.2, 0.2, 1, 0.2, 0.2}, {0, 0.2, 0.4, 0.6, 0.8, 1}, 2);
  cubic.calculationMode = CalculationMode::Cubic;
  cubic.beginTime = 1;
  cubic.repeatCount = kRepeatForever;
  KeyframeAnimation discrete = keyframes("cornerRadius", {1, 1, 4, 2, 2}, {0, 0.2, 0.4, 0.6, 0.8}, 2);
  discrete.calculationMode = CalculationMode::Discrete;
  discrete.beginTime = 1;
  discrete.repeatCount = kRepeatForever;
  KeyframeAnimation reversing = keyframes("opacity", {0.3, 0.9, 0.9}, {0, 0.5, 1}, 1);
  reversing.autoreverses = true;
  reversing.repeatCount = kRepeatForever;
  reversing.timingFunction = TimingFunction::easeIn();
  reversing.beginTime = 1;
  // A sonar: the ring grows and fades over the first half of each pass.
  AnimationGroup sonar;
  sonar.add(BasicAnimation::fromTo("opacity", 0.55, 0.0, 0.9)).add(BasicAnimation::fromTo("position.y", 0.0, 9.0, 0.9));
  sonar.duration = 1.8;
  sonar.repeatCount = kRepeatForever;
  sonar.beginTime = 1;
  // Overshooting pacing comes back through values it passed: no rest is
  // trusted under it.
  KeyframeAnimation overshoot = linear;
  overshoot.timingFunction = TimingFunction::cubic(0.3, -0.6, 0.7, 1.6);
  BasicAnimation slide = BasicAnimation::fromTo("position.y", 0.0, 10.0, 3);
  slide.beginTime = 1;
  return {
      {"a wave between its crests", on(waving), true},
      {"linear key frames holding a value", on(linear), true},
      {"a spline still only where its neighbours agree", on(cubic), true},
      {"discrete values", on(discrete), true},
      {"reversing key frames, eased", on(reversing), true},
      {"a group whose members end before it", on(sonar), true},
      {"an overshooting pacing", on(overshoot), false},
      {"a slide", on(slide), false},
  };
}

TEST(AnimationSteady, NeverLongerThanTheValuesHoldAndSeesAWaveRestWhole) {
  const std::vector<SteadyCase> cases = restingCases();
  for (const SteadyCase& c : cases) {
    auto layer = Layer::create();
    layer->opacity = 0.7;
    layer->cornerRadius = 3;
    c.add(*layer, 0);
    const Animation& a = *layer->animation("a");
    double resting = 0;
    for (double t = 0; t < 7; t += 0.0731) {
      const Animation::Stretch s = a.steadyAround(t, Animation::kDefaultDuration);
      ASSERT_LE(s.from, t) << c.what << " at " << t;
      ASSERT_GE(s.until, t) << c.what << " at " << t;
      const double from = std::max(s.from, t - 3), until = std::min(s.until, t + 3);
      const std::vector<double> now = shown(*layer, t);
      // Between its ends, where it may jump (to within rounding of the time).
      for (int i = 0; i <= 8; ++i) {
        const double u = std::clamp(from + (until - from) * i / 8, from + 1e-7, until - 1e-7);
        if (u < from || u > until) continue;
        const std::vector<double> then = shown(*layer, u);
        for (size_t k = 0; k < now.size(); ++k)
          ASSERT_NEAR(then[k], now[k], 1e-6) << c.what << ": said to hold at " << t << " until " << s.until
                                             << " from " << s.from << ", moved by " << u;
      }
      // Every case is active from 1 s to at least 4 s.
      if (t > 1.05 && t < 3.9 && s.until - t > 1e-3) ++resting;
    }
    EXPECT_EQ(resting > 0, c.rests) << c.what;
  }

  // The rest of a wave is seen whole: it ends where the next pass starts to
  // rise, and starts where the last one settled.
  auto layer = Layer::create();
  layer->addAnimation(wave(), "wave", 0);
  const Animation& a = *layer->animation("wave");
  const double passStart = 0.5 + 3 * 1.15;
  const Animation::Stretch rest = a.steadyAround(passStart + 1.0, Animation::kDefaultDuration);
  EXPECT_NEAR(rest.until, passStart + 1.15, 1e-9);
  // Just before it the dot still settles; just after the next one rises.
  const double settled = std::get<double>(*layer->presentationValue("opacity", rest.from));
  EXPECT_NEAR(settled, 0.45, 1e-6);
  EXPECT_GT(std::get<double>(*layer->presentationValue("opacity", rest.from - 0.002)), 0.45 + 1e-5);
  EXPECT_GT(std::get<double>(*layer->presentationValue("opacity", rest.until + 0.002)), 0.45 + 1e-7);
  EXPECT_GT(rest.until - rest.from, 0.6);
  // On the rise itself nothing holds.
  const Animation::Stretch rising = a.steadyAround(passStart + 0.1, Animation::kDefaultDuration);
  EXPECT_EQ(rising.from, passStart + 0.1);
  EXPECT_EQ(rising.until, passStart + 0.1);
}

// How long a layer's picture serves: from t until showsSameUntil(t), the
// animation shows exactly what it shows at t, on the ticks of a rate or at
// every time, and it sees the rests (a picture of a dot between its waves
// serves the whole wait) and, on a rate, the rest of the tick it shows.
TEST(AnimationSteady, APictureServesUntilTheAnimationShowsSomethingElse) {
  for (const SteadyCase& c : restingCases()) {
    for (double rate : {0.0, 20.0, 30.0}) {
      auto layer = Layer::create();
      layer->opacity = 0.7;
      layer->cornerRadius = 3;
      c.add(*layer, rate);
      const Animation& a = *layer->animation("a");
      double longest = 0;
      for (double t = 0; t < 7; t += 0.0173) {
        // The tick alone, or through rests too.
        const double tick = a.showsSameUntil(t, false), until = a.showsSameUntil(t);
        ASSERT_LE(tick, until) << c.what << " at " << t;
        if (rate > 0 && t > a.beginTime && t < 3.9) {
          ASSERT_GT(tick, t) << c.what << ": a picture serves the tick it shows, at " << t;
        }
        ASSERT_GE(until, t) << c.what << " at " << t;
        if (t < a.beginTime) {
          EXPECT_GE(until, a.beginTime) << c.what << ": rests until it begins, at " << t;
        }
        const std::vector<double> now = shown(*layer, t);
        const double to = std::min(until, t + 3);
        for (int i = 1; i <= 24; ++i) {
          const double u = std::min(t + (to - t) * i / 24, to - 1e-9);
          if (u <= t) continue;
          const std::vector<double> then = shown(*layer, u);
          for (size_t k = 0; k < now.size(); ++k)
            ASSERT_NEAR(then[k], now[k], 1e-9) << c.what << " at " << rate << "/s: said to serve from " << t
                                               << " until " << until << ", changed by " << u;
        }
        if (t > 1.05 && t < 3.9) longest = std::max(longest, until - t);
      }
      EXPECT_EQ(longest > 0.1, c.rests) << c.what << " at " << rate << "/s";
    }
  }
}

}  // namespace
}  // namespace gp
