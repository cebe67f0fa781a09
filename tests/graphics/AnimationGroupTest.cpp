/*
 * Checks how grouped animations combine by sampling a layer's presentation values at chosen times
 * and comparing them with values worked out by hand. Each test builds a group, attaches it to a
 * layer and passes explicit times, so nothing waits on a real clock. The cases cover timing shared
 * by the group, members shorter than it, members that start late, and nested groups.
 */
#include <gtest/gtest.h>

#include "platform/graphics/AnimationGroup.h"
#include "platform/graphics/BasicAnimation.h"
#include "platform/graphics/KeyframeAnimation.h"
#include "platform/graphics/ShapeLayer.h"

namespace gp {
namespace {

// The path must yield a value that holds a double: the result is dereferenced unchecked, and
// std::get throws on another type.
double num(const Layer& l, const char* path, double t) { return std::get<double>(*l.presentationValue(path, t)); }

TEST(AnimationGroupTest, MembersWithoutDurationSpanTheGroupUnderItsTiming) {
  // A pulse: scale, glow and opacity together, reversing, eased as a whole.
  auto dot = Layer::create();
  AnimationGroup pulse;
  // Duration 0 makes the member take the group's 1.4 seconds.
  pulse.add(BasicAnimation::fromTo("transform.scale", 0.5, 1.0, 0));
  pulse.add(BasicAnimation::fromTo("shadowRadius", 1.5, 10.0, 0));
  pulse.add(BasicAnimation::fromTo("opacity", 0.45, 1.0, 0));
  pulse.duration = 1.4;
  pulse.autoreverses = true;
  pulse.repeatCount = kRepeatForever;
  pulse.timingFunction = TimingFunction::easeInEaseOut();
  pulse.beginTime = 50;
  dot->addAnimation(pulse, "pulse", 0);

  struct Case {
    double t, scale, radius;
  };
  // One way lasts 1.4 s, so 50.7 is halfway up and 52.1 halfway back, both 0.5 + 0.5 * 0.5 = 0.75.
  // At 50.35, a quarter of the way, the easing gives 0.1291 instead of 0.25.
  const Case cases[] = {{50, 0.5, 1.5}, {50.7, 0.75, 5.75}, {51.4, 1.0, 10}, {52.1, 0.75, 5.75}, {52.8, 0.5, 1.5},
                        {50.35, 0.5 + 0.5 * 0.1291, 1.5 + 8.5 * 0.1291}};
  for (const Case& c : cases) {
    EXPECT_NEAR(num(*dot, "transform.scale", c.t), c.scale, 1e-3) << c.t;
    EXPECT_NEAR(num(*dot, "shadowRadius", c.t), c.radius, 1e-2) << c.t;
  }
  EXPECT_EQ(num(*dot, "transform.scale", 49), 1);  // before its begin time: the model
}

TEST(AnimationGroupTest, ShortMembersLeaveTheModelValueForTheRestOfTheGroup) {
  // A sonar ring: grows and fades in the first half, rests invisible after.
  auto ring = ShapeLayer::create();
  ring->opacity = 0;
  AnimationGroup sonar;
  BasicAnimation grow = BasicAnimation::fromTo("transform.scale", 1.0, 2.6, 0.9);
  grow.timingFunction = TimingFunction::easeOut();
  sonar.add(grow);
  sonar.add(BasicAnimation::fromTo("opacity", 0.55, 0.0, 0.9));
  sonar.duration = 1.8;
  sonar.repeatCount = kRepeatForever;
  sonar.beginTime = 10;
  ring->addAnimation(sonar, "sonar", 0);

  EXPECT_NEAR(num(*ring, "opacity", 10.45), 0.275, 1e-9);
  EXPECT_NEAR(num(*ring, "transform.scale", 10.45), 1 + 1.6 * 0.6846, 1e-3);
  // 1.2 s into the beat the 0.9 s members are over, so the model's opacity 0 and scale 1 show.
  EXPECT_EQ(num(*ring, "opacity", 11.2), 0);
  EXPECT_EQ(num(*ring, "transform.scale", 11.2), 1);
  EXPECT_NEAR(num(*ring, "opacity", 10 + 1.8 * 7 + 0.45), 0.275, 1e-9);  // a later beat
}

TEST(AnimationGroupTest, MemberBeginTimesAreRelativeToTheGroup) {
  // Keyframes in a group that begins later: the typing dots' wave.
  auto dot = Layer::create();
  dot->position = {0, 5};
  AnimationGroup wave;
  KeyframeAnimation y("position.y");
  y.values = {5.0, 8.0, 5.0, 5.0};
  y.keyTimes = {0, 0.16, 0.32, 1};
  wave.add(y);
  BasicAnimation late = BasicAnimation::fromTo("opacity", 0.0, 1.0, 0.5);
  late.beginTime = 0.5;
  wave.add(late);
  wave.duration = 1;
  wave.beginTime = 20.28;
  dot->addAnimation(wave, "wave", 0);
  EXPECT_NEAR(num(*dot, "position.y", 20.28 + 0.16), 8, 1e-6);
  // Halfway between the keys at 0 and 0.16: 5 + 3 * 0.5 = 6.5.
  EXPECT_NEAR(num(*dot, "position.y", 20.28 + 0.08), 6.5, 1e-6);
  EXPECT_EQ(num(*dot, "opacity", 20.28 + 0.25), 1);     // the late member has not begun
  // The member starts at 0.5 in group time, so 0.75 is 0.25 s into its 0.5 s.
  EXPECT_NEAR(num(*dot, "opacity", 20.28 + 0.75), 0.5, 1e-9);
  EXPECT_EQ(num(*dot, "position.y", 20.0), 5);
}

TEST(AnimationGroupTest, GroupsNestAndReportTheirKeyPaths) {
  AnimationGroup inner;
  inner.add(BasicAnimation::fromTo("lineWidth", 2.5, 0.5, 0));
  AnimationGroup outer;
  outer.add(inner);
  outer.add(BasicAnimation::fromTo("strokeEnd", 0.0, 1.0, 0));
  outer.duration = 2;
  std::vector<std::string> paths;
  outer.collectKeyPaths(paths);
  EXPECT_EQ(paths, (std::vector<std::string>{"lineWidth", "strokeEnd"}));
  auto shape = ShapeLayer::create();
  // With no beginTime set, the group starts at the 4 passed here, so time 5 is halfway through its
  // 2 s, for the nested member too.
  shape->addAnimation(outer, "g", 4);
  EXPECT_NEAR(num(*shape, "lineWidth", 5), 1.5, 1e-9);
  EXPECT_NEAR(num(*shape, "strokeEnd", 5), 0.5, 1e-9);
}

}  // namespace
}  // namespace gp
