// When windows draw: on change, while animating at most 60 times a second,
// never while idle.
#include "platform/x11/FrameClock.h"

#include <gtest/gtest.h>

#include <map>

#include "platform/foundation/ManualScheduler.h"
#include "platform/graphics/BasicAnimation.h"
#include "platform/graphics/Layer.h"
#include "platform/x11/TrayIcon.h"

namespace gp {
namespace {

class FrameClockTest : public ::testing::Test {
 protected:
  FrameClock clock{loop, loop.mediaClock(), [this](uint32_t id, double t) {
                     ++draws[id];
                     times.push_back(t);
                     return t < animateUntil;
                   }};
  ManualScheduler loop;
  std::map<uint32_t, int> draws;
  std::vector<double> times;
  double animateUntil = 0;
};

TEST_F(FrameClockTest, NothingDrawsWhileNothingChanges) {
  loop.advance(10);
  EXPECT_EQ(clock.framesRun(), 0u);
  clock.request(1);
  loop.advance(10);
  EXPECT_EQ(clock.framesRun(), 1u);
}

TEST_F(FrameClockTest, ChangesWithinATurnDrawOnceEach) {
  clock.request(1);
  clock.request(2);
  clock.request(1);
  loop.runUntilIdle();
  EXPECT_EQ(clock.framesRun(), 1u);
  EXPECT_EQ(draws, (std::map<uint32_t, int>{{1, 1}, {2, 1}}));
  // A change right after a frame waits for the next frame's slot.
  double first = times.back();
  loop.advance(0.001);
  clock.request(1);
  loop.advance(1);
  EXPECT_GE(times.back() - first, FrameClock::kMinInterval - 1e-9);
}

TEST_F(FrameClockTest, AnAnimationDrawsAtMostSixtyTimesASecondAndStopsAfterItsEnd) {
  animateUntil = loop.now() + 1;
  clock.request(7);
  for (int i = 0; i < 3000; ++i) loop.advance(0.0005);  // any rhythm of turns
  // About a second of frames, plus the one that shows the end.
  EXPECT_GE(draws[7], 55);
  EXPECT_LE(draws[7], 63);
  for (size_t i = 1; i < times.size(); ++i) EXPECT_GE(times[i] - times[i - 1], FrameClock::kMinInterval - 1e-9);
  EXPECT_GE(times.back(), animateUntil);
  uint64_t frames = clock.framesRun();
  loop.advance(5);
  EXPECT_EQ(clock.framesRun(), frames);
}

TEST(LayerTreeAnimates, RunningAnimationsAnywhereInTheTreeCount) {
  auto animation = BasicAnimation::fromTo("opacity", 0.0, 1.0, 1);
  animation.removedOnCompletion = false;
  auto forever = animation;
  forever.repeatCount = kRepeatForever;

  auto plain = Layer::create();
  auto inSublayer = Layer::create();
  auto child = Layer::create();
  child->addAnimation(animation, "fade", 100);
  inSublayer->addSublayer(child);
  auto inMask = Layer::create();
  auto mask = Layer::create();
  mask->addAnimation(animation, "fade", 100);
  inMask->setMask(mask);
  auto endless = Layer::create();
  endless->addAnimation(forever, "pulse", 100);
  auto later = Layer::create();
  auto delayed = animation;
  delayed.beginTime = 200;
  later->addAnimation(delayed, "fade", 100);

  struct Case {
    const char* what;
    std::shared_ptr<Layer> layer;
    double t;
    bool animates;
  } cases[] = {
      {"no animations", plain, 100.5, false},   {"in a sublayer", inSublayer, 100.5, true},
      {"after its end", inSublayer, 101, false}, {"in a mask", inMask, 100.5, true},
      {"repeating forever", endless, 5000, true}, {"beginning later", later, 150, true},
  };
  for (const Case& c : cases) EXPECT_EQ(layerTreeAnimates(*c.layer, c.t), c.animates) << c.what;
}

TEST(TrayPixmap, PixelsGoOutAsStraightArgbInNetworkOrder) {
  Image image(2, 1);
  image.setPixel(0, 0, {255, 0, 0, 255});
  image.setPixel(1, 0, {0, 0, 255, 128});
  TrayPixmap p = trayPixmap(image);
  EXPECT_EQ(p.width, 2);
  EXPECT_EQ(p.height, 1);
  EXPECT_EQ(p.argb, (std::vector<uint8_t>{255, 255, 0, 0, 128, 0, 0, 255}));
}

}  // namespace
}  // namespace gp
