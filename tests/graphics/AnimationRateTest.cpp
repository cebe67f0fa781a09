// When a layer tree's animations next need a picture: as often as the
// fastest of those that show asks, never for hidden or finished ones.
#include "platform/graphics/AnimationRate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/graphics/BasicAnimation.h"
#include "tests/graphics/WavingDots.h"

namespace gp {
namespace {

BasicAnimation pulse(double framesPerSecond, double begin = 0) {
  auto a = BasicAnimation::fromTo("opacity", 0.2, 1.0, 1);
  a.repeatCount = kRepeatForever;
  a.framesPerSecond = framesPerSecond;
  a.beginTime = begin;
  return a;
}

TEST(NextAnimationFrame, TheSoonestOfTheAnimationsThatShow) {
  constexpr double t = 100;
  auto once = BasicAnimation::fromTo("opacity", 0.0, 1.0, 1);
  once.framesPerSecond = 2;
  struct Case {
    const char* what;
    std::function<void(Layer& root, Layer& child)> build;
    std::optional<double> next;
  } cases[] = {
      {"nothing animates", [](Layer&, Layer&) {}, std::nullopt},
      {"a pulse at 4 a second", [](Layer&, Layer& c) { c.addAnimation(pulse(4), "p", 99); }, t + 0.25},
      {"one wanting every frame", [](Layer&, Layer& c) { c.addAnimation(pulse(0), "p", 99); }, t},
      {"the faster of two",
       [](Layer& r, Layer& c) {
         r.addAnimation(pulse(4), "slow", 99);
         c.addAnimation(pulse(20), "fast", 99);
       },
       t + 0.05},
      {"a hidden fast one does not count",
       [](Layer& r, Layer& c) {
         r.addAnimation(pulse(4), "slow", 99);
         auto hidden = Layer::create();
         hidden->hidden = true;
         hidden->addAnimation(pulse(0), "fast", 99);
         c.addSublayer(hidden);
       },
       t + 0.25},
      {"nor one under a transparent layer",
       [](Layer&, Layer& c) {
         c.opacity = 0;
         auto under = Layer::create();
         under->addAnimation(pulse(0), "fast", 99);
         c.addSublayer(under);
       },
       std::nullopt},
      {"but a transparent layer's own animation may show it",
       [](Layer&, Layer& c) {
         c.opacity = 0;
         c.addAnimation(pulse(0), "fast", 99);
       },
       t},
      {"one that begins later, at its beginning",
       [](Layer&, Layer& c) { c.addAnimation(pulse(4, t + 3), "later", 99); }, t + 3},
      {"a finished one", [&](Layer&, Layer& c) { c.addAnimation(once, "done", 98); }, std::nullopt},
      {"one ending sooner than its next picture, at its end",
       [&](Layer&, Layer& c) { c.addAnimation(once, "ending", 99.2); }, t + 0.2},
  };
  for (const Case& c : cases) {
    auto root = Layer::create();
    auto child = Layer::create();
    root->addSublayer(child);
    c.build(*root, *child);
    const std::optional<double> next = nextAnimationFrame(*root, t);
    ASSERT_EQ(next.has_value(), c.next.has_value()) << c.what;
    if (next) {
      EXPECT_NEAR(*next, *c.next, 1e-9) << c.what;
    }
  }
}

// Three dots waving in turn, followed picture by picture as the frame clock
// follows them: each picture asked for comes on the dots' rhythm and shows a
// change, and no tick of the rhythm skipped in between would have shown one
// (so the first picture after a rest is as early as the rhythm allows).
TEST(NextAnimationFrame, ARestingWaveAsksForNoPictureUntilItsRestEnds) {
  for (double framesPerSecond : {20.0, 0.0}) {
    const double rate = framesPerSecond > 0 ? framesPerSecond : 60;
    auto root = Layer::create();
    const std::vector<std::shared_ptr<Layer>> dots = testing::addWavingDots(*root, Color::white(1), 0, framesPerSecond);
    auto look = [&](double at) {
      std::vector<double> v;
      for (const auto& d : dots)
        for (const char* path : {"opacity", "position.y"}) v.push_back(std::get<double>(*d->presentationValue(path, at)));
      return v;
    };
    auto same = [](const std::vector<double>& a, const std::vector<double>& b) {
      for (size_t i = 0; i < a.size(); ++i)
        if (std::abs(a[i] - b[i]) > 1e-9) return false;
      return true;
    };
    double t = 1;  // every dot has begun
    int pictures = 0;
    while (t < 6) {
      std::optional<double> next = nextAnimationFrame(*root, t);
      ASSERT_TRUE(next.has_value()) << t;
      if (*next == t) next = t + 1 / rate;  // every frame: the display's next
      const double steps = (*next - t) * rate;
      ASSERT_NEAR(steps, std::round(steps), 1e-6) << "off the rhythm at " << t;
      ASSERT_GE(std::round(steps), 1) << t;
      for (int k = 1; k < int(std::round(steps)); ++k)
        ASSERT_TRUE(same(look(t + k / rate), look(t))) << "a change skipped after " << t << " at tick " << k;
      EXPECT_FALSE(same(look(*next), look(t))) << "a picture of nothing new at " << *next;
      t = *next;
      ++pictures;
    }
    // The dots rest for well over a third of each wave: so many pictures fewer.
    EXPECT_LT(pictures, int(5 * rate * 0.75)) << framesPerSecond;
    EXPECT_GT(pictures, int(5 * rate * 0.4)) << framesPerSecond;
  }
}

// Pictures drawn when asked for, each a few milliseconds early or late (the
// display's ticks and a busy loop): a pulse on ticks shows every tick once,
// in order, neither skipping nor repeating one; with a faster one beside it,
// begun between ticks, no more pictures are asked for than the faster rate
// gives.
TEST(NextAnimationFrame, PicturesOffTheirTicksShowEachTickOnce) {
  const double offsets[] = {0.006, -0.008, 0.0, 0.012, -0.003, 0.008, -0.007};
  for (bool withFaster : {false, true}) {
    auto root = Layer::create();
    auto child = Layer::create();
    root->addSublayer(child);
    root->addAnimation(pulse(20, 0.3), "p", 0);
    if (withFaster) child->addAnimation(pulse(30, 0.517), "fast", 0);
    const Animation& p = *root->animation("p");
    double t = 1 + offsets[0];
    double shown = std::round(t * 20);
    int pictures = 0;
    for (int i = 1; t < 4; ++i, ++pictures) {
      const std::optional<double> next = nextAnimationFrame(*root, t);
      ASSERT_TRUE(next.has_value());
      ASSERT_GT(*next, t);
      t = *next + offsets[i % std::size(offsets)];
      const double tick = std::round(p.shownTime(t) * 20);
      ASSERT_LE(tick, shown + 1) << "a tick skipped at " << t;
      if (!withFaster) {
        ASSERT_EQ(tick, shown + 1) << "a tick shown again at " << t;
      }
      shown = tick;
    }
    EXPECT_LE(pictures, (withFaster ? 30 : 20) * 3 + 1) << withFaster;
  }
}

}  // namespace
}  // namespace gp
