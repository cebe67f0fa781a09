// When a layer tree's animations next need a picture: as often as the
// fastest of those that show asks, never for hidden or finished ones.
#include "platform/graphics/AnimationRate.h"

#include <gtest/gtest.h>

#include "platform/graphics/BasicAnimation.h"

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
         c.addAnimation(pulse(0), "fast", 99);
       },
       std::nullopt},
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

}  // namespace
}  // namespace gp
