// The layer trees of the status dot per status word and compactness: layer
// names, animation keys, key paths, timings and values read from the tree.
#include <gtest/gtest.h>

#include "app/widgets/StatusDotLayers.h"
#include "platform/graphics/AnimationGroup.h"
#include "platform/graphics/AnimationRate.h"
#include "platform/graphics/BasicAnimation.h"
#include "platform/graphics/GradientLayer.h"
#include "platform/graphics/KeyframeAnimation.h"
#include "platform/graphics/ShapeLayer.h"
#include "WidgetFixture.h"

namespace gp {
namespace {

using St = SessionStatus;

using test::sublayerNames;

// The two times lie 150 s apart so that a beginTime shows which of them it was counted from: a
// loop tied to the epoch begins at 100, one held back by an intro at a little over 250.
constexpr double kEpoch = 100;
constexpr double kNow = 250;

// `host` must stay declared before `dot`, since members are initialised in order and `dot` is
// constructed from it. The sphere and shade hang below the core, not the host, so they do not turn
// up among the host's sublayer names.
struct Built {
  std::shared_ptr<Layer> host = Layer::create();
  StatusDotLayers dot{host};
  std::shared_ptr<Layer> core() const { return host->sublayerNamed("core"); }
  std::shared_ptr<GradientLayer> sphere() const {
    // The cast is unchecked: it holds only while the sublayer with this name is created as a
    // GradientLayer. The same goes for the shade.
    return std::static_pointer_cast<GradientLayer>(core()->sublayerNamed("sphere"));
  }
  std::shared_ptr<GradientLayer> shade() const {
    return std::static_pointer_cast<GradientLayer>(core()->sublayerNamed("shade"));
  }
};

// Builds a dot without gloss. The accent is a muted blue and the second colour pure red, so a test
// can tell which of the two a layer took.
std::unique_ptr<Built> build(SessionStatus status, bool compact, bool pop = false,
                             bool intro = false, double size = 11) {
  auto b = std::make_unique<Built>();
  b->host->setFrame(Rect::make(0, 0, size, size));
  DotLook look{status, compact, Color::rgb(0.2, 0.4, 0.6), Color::rgb(1, 0, 0), false, {}};
  // The last braces hold pop, intro, now and epoch in that order. Two flags and two times stand
  // side by side, so a swapped pair would still compile.
  b->dot.build({size, size}, look, {pop, intro, kNow, kEpoch});
  return b;
}

std::vector<std::string> keys(const Layer& l) { return l.animationKeys(); }

// Names and keys are compared as whole ordered vectors, so an extra layer, a leftover animation or
// a changed stacking order fails as surely as a missing one.
TEST(StatusDotLayersTest, TreePerStatusAndCompactness) {
  struct Case {
    SessionStatus status;
    bool compact;
    std::vector<std::string> hostLayers;  // bottom to top
    std::vector<std::string> coreKeys;
    // It is 0 where other layers take the core's place: the eye in both sizes, the typing dots
    // only when not compact. Compact working has no such dots, so its core stays visible and
    // pulses.
    double coreOpacity;
  };
  // The ring comes before the core because it lies beneath it; the eye, typing dots, bars and tick
  // come after and so lie on top.
  const Case cases[] = {
      {St::checking, false, {"core", "eye"}, {}, 0},
      {St::checking, true, {"core", "eye"}, {}, 0},
      {St::working, false, {"core", "typing"}, {}, 0},
      {St::working, true, {"core"}, {"pulse"}, 1},
      {St::needs, false, {"ring", "core"}, {"beat"}, 1},
      {St::needs, true, {"core"}, {"beat"}, 1},
      {St::paused, false, {"core", "pause"}, {"breathe"}, 1},
      {St::paused, true, {"core"}, {"breathe"}, 1},
      {St::done, false, {"core", "check"}, {}, 1},
      {St::done, true, {"core"}, {}, 1},
      {St::idle, false, {"core"}, {}, 1},
      {St::seen, false, {"core"}, {}, 1},
  };
  for (const Case& c : cases) {
    auto b = build(c.status, c.compact);
    EXPECT_EQ(sublayerNames(*b->host), c.hostLayers) << statusWord(c.status) << c.compact;
    EXPECT_EQ(keys(*b->core()), c.coreKeys) << statusWord(c.status) << c.compact;
    EXPECT_EQ(b->core()->opacity, c.coreOpacity) << statusWord(c.status) << c.compact;
  }
}

TEST(StatusDotLayersTest, GlowPerStatusAndGlossyLook) {
  struct Case { SessionStatus status; bool glossy; double radius, opacity; bool sphere; };
  const Case cases[] = {
      {St::idle, false, 1.5, 1, false}, {St::seen, false, 1.5, 1, false},
      {St::needs, false, 4, 1, false},  {St::idle, true, 5, 0, true},      {St::done, true, 5, 0.3, true},
  };
  for (const Case& c : cases) {
    // Built by hand because build() fixes the look to one without gloss. The host gets no frame
    // here; the size reaches the dot through its own build call.
    Built b;
    DotLook look{c.status, false, Color::rgb(0.2, 0.4, 0.6), Color::rgb(1, 0, 0), c.glossy,
                 Color::rgb(0.9, 0.9, 0.9)};
    b.dot.build({11, 11}, look, {false, false, kNow, kEpoch});
    auto core = [&] { return b.core(); };
    auto sphere = [&] { return b.sphere(); };
    auto shade = [&] { return b.shade(); };
    EXPECT_EQ(core()->shadowRadius, c.radius) << statusWord(c.status);
    EXPECT_EQ(core()->shadowOpacity, c.opacity) << statusWord(c.status);
    EXPECT_EQ(core()->backgroundColor, look.accent);
    EXPECT_EQ(core()->shadowColor, look.accent);
    // Both gradient layers are expected in every look and are merely hidden without gloss. Leaving
    // them out of the tree would make these lines dereference null.
    EXPECT_EQ(sphere()->hidden, !c.sphere);
    EXPECT_EQ(shade()->hidden, !c.sphere);
    if (c.sphere) {
      EXPECT_EQ(sphere()->colors, (std::vector<Color>{look.sphereTop, look.accent}));
      EXPECT_EQ(shade()->locations, (std::vector<double>{0, 0.16, 0.8, 1}));
      // Half of the 11 point width, which makes the sphere a full circle.
      EXPECT_EQ(sphere()->cornerRadius, 5.5);
    }
  }
}

TEST(StatusDotLayersTest, CheckingEyeDartsAndBlinksFromTheEpoch) {
  auto b = build(St::checking, false);
  auto eye = b->host->sublayerNamed("eye");
  ASSERT_TRUE(eye);
  EXPECT_EQ(sublayerNames(*eye), (std::vector<std::string>{"outline", "pupil"}));
  auto pupil = eye->sublayerNamed("pupil");
  EXPECT_NEAR(pupil->bounds.size.width, 0.64 * 11, 1e-9);
  EXPECT_EQ(pupil->backgroundColor, Color::rgb(1, 0, 0));
  auto* dart = dynamic_cast<const KeyframeAnimation*>(pupil->animation("dart"));
  ASSERT_TRUE(dart);
  EXPECT_EQ(dart->keyPath, "position.x");
  EXPECT_EQ(dart->duration, 2.4);
  EXPECT_EQ(dart->beginTime, kEpoch);
  EXPECT_EQ(dart->calculationMode, CalculationMode::Cubic);
  // The swing is 0.42 * 0.92 * 11 = 4.2504, so around the centre at 5.5 the pupil reaches 9.7504
  // at the second value and 1.2496 at the fourth.
  const double d = 0.42 * 0.92 * 11;
  EXPECT_NEAR(std::get<double>(dart->values[1]), 5.5 + d, 1e-9);
  EXPECT_NEAR(std::get<double>(dart->values[3]), 5.5 - d, 1e-9);
  auto* blink = dynamic_cast<const KeyframeAnimation*>(eye->animation("blink"));
  ASSERT_TRUE(blink);
  EXPECT_EQ(blink->keyPath, "transform.scale.y");
  // Key times are fractions of one cycle, so the three inner ones all fall within its last 14
  // percent.
  EXPECT_EQ(blink->keyTimes, (std::vector<double>{0, 0.86, 0.92, 0.98, 1}));
  EXPECT_TRUE(std::isinf(blink->repeatCount));
  EXPECT_EQ(eye->animation("in"), nullptr);  // no intro pending
}

TEST(StatusDotLayersTest, CheckingIntroDrawsTheEyeAndDelaysTheLoops) {
  auto b = build(St::checking, true, false, true);
  auto eye = b->host->sublayerNamed("eye");
  auto outline = eye->sublayerNamed("outline");
  auto pupil = eye->sublayerNamed("pupil");
  ASSERT_TRUE(eye->animation("in"));
  EXPECT_EQ(eye->animation("in")->duration, 0.28);
  auto* draw = dynamic_cast<const BasicAnimation*>(outline->animation("draw"));
  ASSERT_TRUE(draw);
  EXPECT_EQ(draw->keyPath, "strokeEnd");
  auto* shrink = dynamic_cast<const BasicAnimation*>(pupil->animation("shrink"));
  ASSERT_TRUE(shrink);
  // The pupil is 0.64 of the dot wide, so 1 / 0.64 = 1.5625 is the factor that brings it to the
  // dot's full width: 7.04 * 1.5625 = 11.
  EXPECT_NEAR(std::get<double>(*shrink->from), 1 / 0.64, 1e-9);
  // With an intro the loops count from now instead of the epoch, and 0.34 s leaves the 0.28 s
  // entrance time to end before they start.
  EXPECT_EQ(pupil->animation("dart")->beginTime, kNow + 0.34);
  EXPECT_EQ(eye->animation("blink")->beginTime, kNow + 0.34);
}

TEST(StatusDotLayersTest, WorkingTypingDotsWaveInStaggeredPhase) {
  auto b = build(St::working, false, false, true);
  auto typing = b->host->sublayerNamed("typing");
  ASSERT_TRUE(typing);
  ASSERT_EQ(typing->sublayers().size(), 3u);
  for (int i = 0; i < 3; ++i) {
    const auto& dot = typing->sublayers()[i];
    // The step is 0.74 * 11 = 8.14, which puts the centres at -2.64, 5.5 and 13.64. The outer two
    // lie outside the dot's own 11 point square.
    EXPECT_NEAR(dot->position.x, 5.5 + (i - 1) * 0.74 * 11, 1e-9);
    EXPECT_NEAR(dot->bounds.size.width, 0.58 * 11, 1e-9);
    EXPECT_EQ(dot->opacity, 0.45);
    auto* wave = dynamic_cast<const AnimationGroup*>(dot->animation("wave"));
    ASSERT_TRUE(wave);
    // Even with an intro pending the waves stay tied to the epoch, unlike the eye's loops: they
    // begin at 100, 100.14 and 100.28.
    EXPECT_NEAR(wave->beginTime, kEpoch + i * 0.14, 1e-12);
    EXPECT_EQ(wave->duration, 1.15);
    ASSERT_EQ(wave->animations.size(), 2u);
    auto* y = dynamic_cast<const KeyframeAnimation*>(wave->animations[0].get());
    EXPECT_EQ(y->keyPath, "position.y");
    EXPECT_NEAR(std::get<double>(y->values[1]), 5.5 + 0.28 * 11, 1e-9);
    EXPECT_TRUE(dot->animation("in"));
  }
}

TEST(StatusDotLayersTest, CompactWorkingPulsesAndNeedsBeatsWithSonar) {
  auto pulse = build(St::working, true);
  auto* g = dynamic_cast<const AnimationGroup*>(pulse->core()->animation("pulse"));
  ASSERT_TRUE(g);
  EXPECT_TRUE(g->autoreverses);
  EXPECT_EQ(g->duration, 1.4);
  std::vector<std::string> paths;
  g->collectKeyPaths(paths);
  // The paths come in the order of the group's children, so reordering those fails here too.
  EXPECT_EQ(paths, (std::vector<std::string>{"transform.scale", "shadowRadius", "opacity"}));

  auto needs = build(St::needs, false);
  auto* beat = dynamic_cast<const AnimationGroup*>(needs->core()->animation("beat"));
  ASSERT_TRUE(beat);
  EXPECT_EQ(beat->duration, 1.8);
  EXPECT_EQ(beat->beginTime, kEpoch);
  auto ring = std::dynamic_pointer_cast<ShapeLayer>(needs->host->sublayerNamed("ring"));
  ASSERT_TRUE(ring);
  // The ring's own opacity is 0, so it is seen only while the sonar animation raises it.
  EXPECT_EQ(ring->opacity, 0);
  EXPECT_EQ(ring->lineWidth, 1.2);
  auto* sonar = dynamic_cast<const AnimationGroup*>(ring->animation("sonar"));
  ASSERT_TRUE(sonar);
  EXPECT_EQ(sonar->duration, 1.8);
  // The child fills half of the 1.8 s group; the other half is the ring's rest between two waves.
  EXPECT_EQ(sonar->animations[0]->duration, 0.9);
  // Halfway through the beat the ring rests invisible.
  EXPECT_EQ(std::get<double>(*ring->presentationValue("opacity", kEpoch + 1.8 * 7 + 1.2)), 0);
  // 1.8 * 7 skips seven whole cycles, so this reads 0.1 s into the eighth and also shows that the
  // sonar repeats.
  EXPECT_GT(std::get<double>(*ring->presentationValue("opacity", kEpoch + 1.8 * 7 + 0.1)), 0.4);
}

TEST(StatusDotLayersTest, PausedBarsBreatheWithTheDot) {
  auto b = build(St::paused, false);
  auto bars = std::dynamic_pointer_cast<ShapeLayer>(b->host->sublayerNamed("pause"));
  ASSERT_TRUE(bars);
  const Rect r = bars->path.bounds();
  // For a width of 11 a bar is 2.75 wide and the gap 1.76, so the pair spans 1.87 to 9.13. The
  // path's bounds enclose both bars at once.
  const double w = 11, bw = 0.25 * w, g = 0.16 * w;
  EXPECT_NEAR(r.minX(), 5.5 - g / 2 - bw, 1e-9);
  EXPECT_NEAR(r.maxX(), 5.5 + g / 2 + bw, 1e-9);
  EXPECT_NEAR(r.height(), 0.46 * w, 1e-9);
  // The bars are a sibling of the core, not its child, so the core's animation does not carry them
  // along and they need their own.
  EXPECT_TRUE(bars->animation("breathe"));
  auto* breathe = dynamic_cast<const BasicAnimation*>(b->core()->animation("breathe"));
  EXPECT_EQ(std::get<double>(*breathe->to), 0.66);
  EXPECT_TRUE(breathe->autoreverses);
}

TEST(StatusDotLayersTest, DonePopsAndDrawsTheTickOnlyWhenPending) {
  auto plain = build(St::done, false);
  auto tick = std::dynamic_pointer_cast<ShapeLayer>(plain->host->sublayerNamed("check"));
  ASSERT_TRUE(tick);
  EXPECT_FALSE(tick->animation("draw"));
  EXPECT_FALSE(plain->core()->animation("pop"));
  // 0.14 of the 11 point width.
  EXPECT_NEAR(tick->lineWidth, 1.54, 1e-12);

  auto popped = build(St::done, false, true);
  tick = std::dynamic_pointer_cast<ShapeLayer>(popped->host->sublayerNamed("check"));
  auto* draw = tick->animation("draw");
  ASSERT_TRUE(draw);
  EXPECT_EQ(draw->beginTime, kNow + 0.08);
  // The tick rests fully drawn, so without a backwards fill it would show during the 0.08 s delay,
  // vanish and then be drawn.
  EXPECT_EQ(draw->fillMode, FillMode::Backwards);
  // Before it begins the tick is not drawn yet; afterwards it rests drawn.
  EXPECT_EQ(std::get<double>(*tick->presentationValue("strokeEnd", kNow + 0.01)), 0);
  EXPECT_EQ(std::get<double>(*tick->presentationValue("strokeEnd", kNow + 1)), 1);
  auto* pop = dynamic_cast<const KeyframeAnimation*>(popped->core()->animation("pop"));
  ASSERT_TRUE(pop);
  // Zero repeats means the pop plays once, in contrast to the endless loops.
  EXPECT_EQ(pop->repeatCount, 0);
  EXPECT_EQ(pop->keyPath, "transform.scale");
  EXPECT_EQ(std::get<double>(pop->values[1]), 1.22);
  EXPECT_EQ(pop->keyTimes, (std::vector<double>{0, 0.4, 1}));
  EXPECT_GT(std::get<double>(*popped->core()->presentationValue("transform.scale", kNow + 0.1)), 1.1);

  // The compact dot keeps the pop but has no tick to draw.
  auto compact = build(St::done, true, true);
  EXPECT_TRUE(compact->core()->animation("pop"));
  EXPECT_FALSE(compact->host->sublayerNamed("check"));
}

TEST(StatusDotLayersTest, RebuildReplacesDecorationAndMotionAliveTracksLoops) {
  auto b = build(St::needs, false);
  EXPECT_TRUE(b->dot.motionAlive(kNow));
  DotLook look{St::done, false, Color::rgb(0, 1, 0), Color::rgb(1, 0, 0), false, {}};
  // Builds a second time on the same host: the ring must go and the beat give way to the pop, with
  // nothing of the earlier status left behind.
  b->dot.build({11, 11}, look, {true, false, kNow, kEpoch});
  EXPECT_EQ(sublayerNames(*b->host), (std::vector<std::string>{"core", "check"}));
  EXPECT_EQ(keys(*b->core()), (std::vector<std::string>{"pop"}));
  EXPECT_TRUE(b->dot.motionAlive(kNow));       // the pop still plays
  EXPECT_FALSE(b->dot.motionAlive(kNow + 1));  // … and is gone afterwards
  look.status = St::working;
  b->dot.build({11, 11}, look, {false, false, kNow, kEpoch});
  EXPECT_TRUE(b->dot.motionAlive(kNow + 5));
  b->host->sublayerNamed("typing")->sublayers()[1]->removeAllAnimations();
  EXPECT_TRUE(b->dot.motionAlive(kNow + 5));  // the other two still wave
  // The status is still working, yet with its last wave gone the motion counts as lost: the answer
  // comes from the animations on the layers, not from the status.
  for (const auto& d : b->host->sublayerNamed("typing")->sublayers()) d->removeAllAnimations();
  EXPECT_FALSE(b->dot.motionAlive(kNow + 5));
}

// A dot's endless motion is a few pixels or a slow fade: it asks for a
// picture far less often than the display could give one, so a row at work
// does not keep its window drawing at full rate.
TEST(StatusDotLayersTest, EndlessMotionsAskForFewPicturesASecond) {
  // These four statuses loop without end. Done has only its single pop, and idle and seen have no
  // animation at all.
  for (St status : {St::checking, St::working, St::needs, St::paused})
    for (bool compact : {false, true}) {
      auto b = build(status, compact);
      const double t = kNow + 10;  // past any intro
      const std::optional<double> next = nextAnimationFrame(*b->host, t);
      ASSERT_TRUE(next.has_value()) << int(status) << (compact ? " compact" : "");
      // The next picture may be due no sooner than 1/30 s after `t`; the 1e-9 absorbs rounding
      // when two times near 260 are subtracted.
      EXPECT_GE(*next - t, 1.0 / 30 - 1e-9) << int(status) << (compact ? " compact" : "");
    }
}

}  // namespace
}  // namespace gp
