// When windows draw: on change, while animating at most 60 times a second,
// never while idle.
#include "platform/x11/FrameClock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <optional>
#include <thread>
#include <vector>

#include "platform/foundation/ManualScheduler.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/SystemClock.h"
#include "platform/graphics/BasicAnimation.h"
#include "platform/graphics/Layer.h"
#include "platform/tray/TrayIcon.h"

namespace gp {
namespace {

class FrameClockTest : public ::testing::Test {
 protected:
  FrameClock clock{loop, loop.mediaClock(), [this](uint32_t id, double t) -> std::optional<double> {
                     ++draws[id];
                     times.push_back(t);
                     if (t >= animateUntil) return std::nullopt;
                     auto rate = framesPerSecond.find(id);
                     return rate == framesPerSecond.end() ? t : t + 1 / rate->second;
                   }};
  ManualScheduler loop;
  std::map<uint32_t, int> draws;
  std::vector<double> times;
  double animateUntil = 0;
  std::map<uint32_t, double> framesPerSecond;  // none: every frame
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

// Each window's animations draw as often as their motion needs; the clock
// ticks only as often as the fastest of them, and a change still draws at
// once.
TEST_F(FrameClockTest, EachWindowDrawsAtTheRateItsAnimationsNeed) {
  struct Case {
    const char* what;
    std::map<uint32_t, double> rates;  // window → frames a second (0: every frame)
    int mostFrames;                    // ticks of the clock in a second, at most
  } cases[] = {
      {"a slow pulse alone", {{1, 4}}, 6},
      {"a slide and a pulse", {{1, 4}, {2, 30}}, 32},
      {"every frame beside a pulse", {{1, 4}, {2, 0}}, 62},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    draws.clear();
    framesPerSecond.clear();
    for (const auto& [id, rate] : c.rates)
      if (rate > 0) framesPerSecond[id] = rate;
    animateUntil = loop.now() + 1;
    const uint64_t before = clock.framesRun();
    for (const auto& [id, rate] : c.rates) clock.request(id);
    for (int i = 0; i < 2000; ++i) loop.advance(0.0005);
    EXPECT_LE(clock.framesRun() - before, uint64_t(c.mostFrames));
    for (const auto& [id, rate] : c.rates) {
      const double expected = rate > 0 ? rate : 60;
      EXPECT_GE(draws[id], expected * 0.85) << "window " << id;
      EXPECT_LE(draws[id], expected + 2) << "window " << id;
    }
  }
  // A window waiting for its pulse's next picture draws a change at once.
  framesPerSecond = {{5, 0.5}};
  animateUntil = loop.now() + 10;
  clock.request(5);
  loop.advance(0.1);
  const int drawn = draws[5];
  clock.request(5);
  loop.advance(0.05);
  EXPECT_EQ(draws[5], drawn + 1);
  EXPECT_GT(*clock.dueAt(5), loop.now() + 1);
}

// What drawing left free goes back once after the last frame of a run, and
// now and then while an animation goes on; never while nothing draws.
TEST_F(FrameClockTest, QuietIsToldAfterEachRunOfFramesAndNowAndThenDuringOne) {
  std::vector<double> quiets;
  std::vector<bool> stopped;
  clock.setQuietSink([&](bool s) {
    quiets.push_back(loop.now());
    stopped.push_back(s);
  });
  loop.advance(10);
  EXPECT_TRUE(quiets.empty()) << "nothing drew yet";

  // A pulse at 3 frames a second for 5 busy periods: its gaps are shorter
  // than the quiet, so only the busy period tells, no more often than it
  // lasts; the end of the run tells once, as stopped.
  framesPerSecond = {{3, 3}};
  const double start = loop.now();
  animateUntil = start + 5 * FrameClock::kBusySeconds;
  clock.request(3);
  while (loop.now() < animateUntil + 0.5) loop.advance(0.1);
  ASSERT_GE(quiets.size(), 2u);
  EXPECT_LE(quiets.size(), 5u);
  EXPECT_LE(quiets.front() - start, FrameClock::kBusySeconds + FrameClock::kQuietSeconds);
  for (size_t i = 0; i < quiets.size(); ++i) {
    EXPECT_FALSE(stopped[i]) << "told stopped while frames came, at " << quiets[i] - start;
    if (i > 0) {
      EXPECT_GE(quiets[i] - quiets[i - 1], FrameClock::kBusySeconds - 1e-6);
      EXPECT_LE(quiets[i] - quiets[i - 1], FrameClock::kBusySeconds + FrameClock::kQuietSeconds);
    }
  }
  const size_t busy = quiets.size();
  loop.advance(20);
  ASSERT_EQ(quiets.size(), busy + 1);
  EXPECT_NEAR(quiets.back(), times.back() + FrameClock::kQuietSeconds, 0.02);
  EXPECT_TRUE(stopped.back());
  loop.advance(100);
  EXPECT_EQ(quiets.size(), busy + 1) << "told again with nothing drawn";

  // One change draws one frame: quiet again after it, once.
  clock.request(4);
  loop.advance(30);
  ASSERT_EQ(quiets.size(), busy + 2);
  EXPECT_NEAR(quiets.back(), times.back() + FrameClock::kQuietSeconds, 0.02);
  EXPECT_TRUE(stopped.back());

  // Gone with the clock: a wait still running calls nothing.
  std::optional<FrameClock> brief(std::in_place, loop, loop.mediaClock(), [](uint32_t, double) {
    return std::optional<double>();
  });
  int briefQuiets = 0;
  brief->setQuietSink([&](bool) { ++briefQuiets; });
  brief->request(1);
  loop.advance(0.5);
  brief.reset();
  loop.advance(5);
  EXPECT_EQ(briefQuiets, 0);
}

// The main thread held up past the quiet between two turns (a slow call in
// an event's handler) while a frame is due: drawing has not stopped, so what
// it keeps must not go. The next turn runs the posted quiet check before the
// frame's timer.
TEST(FrameClockHeldUp, AFrameStillDueIsNoQuiet) {
  SystemClock system;
  RunLoop loop(system.media());
  FrameClock frames(loop, system.media(), [](uint32_t, double t) -> std::optional<double> { return t + 0.05; });
  std::vector<bool> told;
  frames.setQuietSink([&](bool stopped) { told.push_back(stopped); });
  frames.request(1);
  loop.runFor(0.3);
  std::this_thread::sleep_for(std::chrono::duration<double>(FrameClock::kQuietSeconds + 0.3));
  loop.runFor(0.5);
  EXPECT_EQ(std::count(told.begin(), told.end(), true), 0) << "told stopped while a frame was due";
  EXPECT_GT(frames.framesRun(), 5u);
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
