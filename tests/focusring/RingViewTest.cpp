// The ring view: each style's layers and keyed animations as the layer tree
// holds them, the lifetimes, the steady outline of persistent rings, margins,
// the caption's presence and texts, and the accent following the appearance.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "RingViewFixture.h"
#include "app/focusring/RingStyleLayers.h"
#include "platform/graphics/AnimationGroup.h"
#include "platform/graphics/BasicAnimation.h"
#include "platform/graphics/KeyframeAnimation.h"
#include "platform/graphics/Renderer.h"
#include "platform/graphics/ShapeLayer.h"
#include "platform/graphics/TextLayer.h"

namespace gp {
namespace {

using test::RingViewFixture;

// Casts without a check, so the name must belong to a ShapeLayer that the style under test builds.
// The returned reference points into the view's layer tree and not into the local handle, so the
// view has to outlive every use of it.
const ShapeLayer& shape(const RingView& view, const std::string& name) {
  auto l = view.layer()->sublayerNamed(name);
  EXPECT_TRUE(l) << name;
  return static_cast<const ShapeLayer&>(*l);
}

// Compares position and size separately so that a failure names the edge that is off. The
// tolerance is there because the rectangles come from path bounds and from products such as 0.3 *
// margin, which need not be exact in floating point.
void expectNear(const Rect& a, const Rect& b) {
  EXPECT_NEAR(a.minX(), b.minX(), 1e-9);
  EXPECT_NEAR(a.minY(), b.minY(), 1e-9);
  EXPECT_NEAR(a.width(), b.width(), 1e-9);
  EXPECT_NEAR(a.height(), b.height(), 1e-9);
}

class RingViewTest : public RingViewFixture {
 protected:
  // Captions are off by default here, so the layer lists below hold only what a ring style adds.
  // The tests about captions set their own style before they build a view. GoogleTest constructs a
  // fresh fixture for each test, so no setting leaks from one to the next.
  RingViewTest() { settings.setCaptionStyle(CaptionStyle::hidden); }
};

TEST_F(RingViewTest, EveryStyleBuildsItsStrokesAndTimedAnimations) {
  // A 400 × 200 view with margin 24: the ring rectangle is 352 × 152.
  const double perimeter = 2 * (352 + 152) - (8 - 2 * M_PI) * 10;
  struct Anim {
    const char* layer;
    const char* key;
    double duration;
    double begin;  // after the view was built
    // Zero is the count of an animation that has no repeat set. The sweep's orbit has 3, and 3 ×
    // 1.2 s matches the 3.6 s of its fade.
    double repeats;
    bool held;  // fill forwards, kept after it ends
    // Empty means that the animation must carry no timing function, which is checked just like a
    // given one.
    std::optional<TimingFunction> timing;
  };
  struct Case {
    RingStyle style;
    // Compared as a whole list, so a layer too many or a changed order fails as well as a missing
    // one.
    std::vector<std::string> layers;
    double width, glow, glowRadius;
    std::vector<double> dashes;
    LineCap cap;
    // A selection, not a full list. For the ripple the first and last waves stand for the row: 0.1
    // s and 2.2 s fit four waves started 0.7 s apart.
    std::vector<Anim> anims;
  };
  const auto easeOut = TimingFunction::easeOut(), easeIn = TimingFunction::easeIn();
  const Case cases[] = {
      {RingStyle::breath, {"ring"}, 3.5, 0.9, 10, {}, LineCap::Butt,
       {{"ring", "snap", 0.22, 0, 0, false, easeOut}, {"ring", "pulse", 3.5, 0.25, 0, true, {}}}},
      {RingStyle::off, {"ring"}, 3.5, 0.9, 10, {}, LineCap::Butt, {{"ring", "pulse", 3.5, 0.25, 0, true, {}}}},
      {RingStyle::ripple, {"ring", "wave0", "wave1", "wave2", "wave3"}, 3.0, 0.8, 10, {}, LineCap::Butt,
       {{"ring", "fade", 3.5, 0, 0, true, {}},
        {"wave0", "wave", 1.1, 0.1, 0, false, easeOut},
        {"wave3", "wave", 1.1, 2.2, 0, false, easeOut}}},
      {RingStyle::sweep, {"ring"}, 4.0, 1.0, 10, {0.22 * perimeter, 0.78 * perimeter}, LineCap::Round,
       {{"ring", "fade", 3.6, 0, 0, true, {}}, {"ring", "orbit", 1.2, 0, 3, false, {}}}},
      {RingStyle::corners, {"ring", "ring1", "ring2", "ring3"}, 4.0, 0.9, 10, {}, LineCap::Round,
       {{"ring", "snap", 0.3, 0, 0, false, easeOut},
        {"ring", "blink", 3.2, 0, 0, true, {}},
        {"ring3", "snap", 0.3, 0, 0, false, easeOut},
        {"ring3", "blink", 3.2, 0, 0, true, {}}}},
      {RingStyle::converge, {"ring", "wave0", "wave1", "wave2"}, 3.0, 0.8, 10, {}, LineCap::Butt,
       {{"ring", "rise", 3.4, 0, 0, true, {}},
        {"wave1", "wave", 0.9, 0.7, 0, false, easeIn},
        {"wave2", "wave", 0.9, 1.3, 0, false, easeIn}}},
      {RingStyle::neon, {"ring"}, 3.5, 1.0, 12, {}, LineCap::Butt, {{"ring", "flicker", 3.4, 0, 0, true, {}}}},
      {RingStyle::ants, {"ring"}, 3.0, 0.6, 10, {12, 7}, LineCap::Butt,
       {{"ring", "fade", 3.2, 0, 0, true, {}}, {"ring", "march", 3.2, 0, 0, false, {}}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.style));
    auto view = makeView({.style = c.style});
    display(view);
    EXPECT_EQ(names(*view->layer()), c.layers);
    const ShapeLayer& ring = shape(*view, "ring");
    EXPECT_EQ(ring.lineWidth, c.width);
    EXPECT_EQ(ring.shadowOpacity, c.glow);
    EXPECT_EQ(ring.shadowRadius, c.glowRadius);
    EXPECT_EQ(ring.shadowOffset, (Size{0, 0}));
    EXPECT_EQ(ring.fillColor.a, 0);
    EXPECT_EQ(ring.lineCap, c.cap);
    // The sizes must agree before the loop indexes both lists, hence the fatal check. The lengths
    // are compared with a tolerance because the sweep's are fractions of a computed perimeter.
    ASSERT_EQ(ring.lineDashPattern.size(), c.dashes.size());
    for (size_t i = 0; i < c.dashes.size(); ++i) EXPECT_NEAR(ring.lineDashPattern[i], c.dashes[i], 1e-9);
    for (const auto& a : c.anims) {
      SCOPED_TRACE(std::string(a.layer) + "/" + a.key);
      const Animation* anim = view->layer()->sublayerNamed(a.layer)->animation(a.key);
      ASSERT_TRUE(anim);
      EXPECT_DOUBLE_EQ(anim->duration, a.duration);
      // Begin times are absolute on the media clock, while the table holds offsets from the
      // building of the view.
      EXPECT_NEAR(anim->beginTime - built, a.begin, 1e-9);
      EXPECT_EQ(anim->repeatCount, a.repeats);
      // Holding the last value takes both settings: filling forwards has no effect once the
      // animation is removed on completion. An animation with only one of them counts as not held.
      EXPECT_EQ(anim->fillMode == FillMode::Forwards && !anim->removedOnCompletion, a.held);
      EXPECT_EQ(anim->timingFunction, a.timing);
    }
    // Waves draw no glow and show only while they run.
    for (const auto& l : view->layer()->sublayers()) {
      // Searching backwards from position 0 can match only at the start of the name, so this skips
      // each layer whose name does not begin with "wave".
      if (l->name.rfind("wave", 0) != 0) continue;
      EXPECT_EQ(l->shadowOpacity, 0);
      // This is the layer's own value, seen whenever no animation overrides it. A wave that waits
      // for its begin time, or has finished without being held, therefore stays invisible.
      EXPECT_EQ(l->opacity, 0);
    }
  }
}

TEST_F(RingViewTest, KeyFramesAndMovesFollowTheirStyle) {
  // Gives null both for a missing key and for an animation of another kind, so the ASSERT_TRUE
  // after each call covers the two cases. The layer itself must exist.
  auto keyframes = [](const RingView& v, const char* layer, const char* key) {
    return dynamic_cast<const KeyframeAnimation*>(v.layer()->sublayerNamed(layer)->animation(key));
  };
  auto values = [](const KeyframeAnimation* k) {
    std::vector<double> out;
    for (const auto& v : k->values) out.push_back(std::get<double>(v));
    return out;
  };
  auto breath = makeView({.style = RingStyle::breath});
  const auto* pulse = keyframes(*breath, "ring", "pulse");
  ASSERT_TRUE(pulse);
  EXPECT_EQ(values(pulse), (std::vector<double>{1, 0.45, 1, 0.45, 1, 0}));
  // Six values make five intervals, and there is one timing function for each interval. Another
  // dip in the pulse would need two more of both.
  EXPECT_EQ(pulse->timingFunctions, std::vector<TimingFunction>(5, TimingFunction::easeInEaseOut()));

  auto ants = makeView({.style = RingStyle::ants});
  const auto* fade = keyframes(*ants, "ring", "fade");
  ASSERT_TRUE(fade);
  EXPECT_EQ(values(fade), (std::vector<double>{0, 0.95, 0.95, 0}));
  // Key times are fractions of the duration. With the 3.2 s of this fade, the ants are fully in
  // after 0.16 s and start to leave at 2.72 s.
  EXPECT_EQ(fade->keyTimes, (std::vector<double>{0, 0.05, 0.85, 1}));
  const auto* march = dynamic_cast<const BasicAnimation*>(ants->layer()->sublayerNamed("ring")->animation("march"));
  ASSERT_TRUE(march && march->by);
  EXPECT_EQ(march->keyPath, "lineDashPhase");
  // The dash pattern is 12 + 7 = 19 long and 190 is ten times that, so the march ends at a phase
  // that looks the same as its start. A distance that is no multiple of 19 would end on a shifted
  // pattern.
  EXPECT_EQ(std::get<double>(*march->by), -190);

  auto corners = makeView({.style = RingStyle::corners});
  const auto* blink = keyframes(*corners, "ring", "blink");
  ASSERT_TRUE(blink);
  EXPECT_EQ(values(blink), (std::vector<double>{0, 1, 1, 0.3, 1, 0.3, 1, 0}));
  // Four brackets, one per corner, far enough apart to be a layer each: a
  // move and two lines.
  for (const char* bracket : {"ring", "ring1", "ring2", "ring3"})
    EXPECT_EQ(shape(*corners, bracket).path.elements().size(), 3u) << bracket;

  auto ripple = makeView({.style = RingStyle::ripple});
  const auto* wave = dynamic_cast<const AnimationGroup*>(ripple->layer()->sublayerNamed("wave2")->animation("wave"));
  ASSERT_TRUE(wave);
  std::vector<std::string> paths;
  wave->collectKeyPaths(paths);
  // The path comes first in the group. The margin test further down relies on this when it takes
  // the group's front animation as the one that moves the path.
  EXPECT_EQ(paths, (std::vector<std::string>{"path", "lineWidth", "opacity"}));
}

// The corners' brackets, a layer each where their glows stay apart, draw the
// very picture the four in one path draw, through the snap and the blink;
// brackets close together (a small tile's ring) stay one path.
TEST_F(RingViewTest, CornerBracketsApartDrawThePictureOfTheirOnePath) {
  // One start time serves both layer trees. With two readings of the clock their animations could
  // be out of step, and the pictures would differ for that reason alone.
  const double now = sched.mediaClock().now();
  const Rect b = Rect::make(0, 0, 400, 200);
  RingPaints paints;
  auto split = Layer::create();
  split->setFrame(b);
  ringlayers::addStyle(*split, b, 24, RingStyle::corners, kAccent, paints, now);
  ASSERT_EQ(split->sublayers().size(), 4u);
  auto joined = Layer::create();
  joined->setFrame(b);
  auto one = ringlayers::shapeLayer(
      b, ringlayers::cornerBracketsPath(ringlayers::ringRect(b, 24), ringlayers::kBracketArm), 4.0, 0.9, kAccent,
      paints);
  one->lineCap = LineCap::Round;
  one->lineJoin = LineJoin::Round;
  // The single path borrows the snap and blink of the first bracket's layer. That works only while
  // these animations do not depend on which bracket they drive, so the comparison also guards that
  // rule.
  for (const char* key : {"snap", "blink"}) one->addAnimation(*split->sublayers()[0]->animation(key), key, now);
  joined->addSublayer(one);
  // Both trees were built with this one set of paints, so applying it here, after both exist and
  // before the first rendering, gives them the same light accent.
  paints.apply(Appearance::Light);
  const Renderer renderer;
  // The largest difference of any channel of any pixel between the two.
  const auto unlikeBy = [](const Image& a, const Image& w) {
    int most = 0;
    for (size_t k = 0; k < size_t(a.width()) * size_t(a.height()); ++k) {
      const uint32_t p = a.premultiplied()[k], q = w.premultiplied()[k];
      // Each pixel packs four channels of 8 bits. They are widened to int before the subtraction,
      // since an unsigned difference would wrap around instead of going negative.
      for (int shift = 0; shift < 32; shift += 8)
        most = std::max(most, std::abs(int((p >> shift) & 0xff) - int((q >> shift) & 0xff)));
    }
    return most;
  };
  // After the snap, at a blink's faintest and between: the same pixels.
  // While the snap scales the brackets (its first 0.3 s), each drawn and
  // blurred scaled from its own place may round a level or two apart.
  for (double t : {0.1, 0.2, 0.5, 1.35, 1.55}) {
    SCOPED_TRACE(t);
    const Image a = renderer.render(*split, now + t, b.size, 2), w = renderer.render(*joined, now + t, b.size, 2);
    ASSERT_EQ(a.width(), w.width());
    size_t shown = 0;
    // Counts the pixels whose top byte, the alpha, is not zero. Without this count two empty
    // pictures would pass as equal.
    for (size_t k = 0; k < size_t(w.width()) * size_t(w.height()); ++k) shown += (w.premultiplied()[k] >> 24) != 0;
    EXPECT_GT(shown, 1000u) << "the brackets and their glow are drawn";
    EXPECT_LE(unlikeBy(a, w), t < 0.3 ? 2 : 0);
  }

  auto tile = Layer::create();
  ringlayers::addStyle(*tile, Rect::make(0, 0, 90, 80), 12, RingStyle::corners, kAccent, paints, now);
  ASSERT_EQ(tile->sublayers().size(), 1u);
  EXPECT_EQ(tile->sublayers()[0]->name, "ring");
  // Four brackets of a move and two lines each make 12 elements in the one path. The ring here is
  // only 66 × 56, that is 90 − 24 by 80 − 24.
  EXPECT_EQ(static_cast<const ShapeLayer&>(*tile->sublayers()[0]).path.elements().size(), 12u);
}

TEST_F(RingViewTest, OneShotRingsEndInvisibleWithinTheirLifetime) {
  // Each lifetime runs a little past the end of the style's main animation. The breath's pulse
  // begins at 0.25 s and lasts 3.5 s, so it ends at 3.75 s, 0.1 s before the 3.85 s given here.
  const std::pair<RingStyle, double> lifetimes[] = {
      {RingStyle::off, 3.85},    {RingStyle::breath, 3.85},  {RingStyle::ripple, 3.6}, {RingStyle::sweep, 3.8},
      {RingStyle::corners, 3.4}, {RingStyle::converge, 3.6}, {RingStyle::neon, 3.6},   {RingStyle::ants, 3.4}};
  for (const auto& [style, lifetime] : lifetimes) {
    SCOPED_TRACE(static_cast<int>(style));
    auto view = makeView({.style = style});
    EXPECT_DOUBLE_EQ(view->lifetime(), lifetime);
    EXPECT_DOUBLE_EQ(RingView::lifetimeFor(style), lifetime);
    auto opacity = [&](const Layer& l, double t) { return std::get<double>(*l.presentationValue("opacity", t)); };
    const Layer& ring = *view->layer()->sublayerNamed("ring");
    EXPECT_GT(opacity(ring, built + 1.5), 0.2) << "lit in the middle of its run";
    // In that remaining moment the ring is dark only because its last keyframe, 0, is held. The
    // waves are dark because their own opacity is 0.
    for (const auto& l : view->layer()->sublayers()) EXPECT_EQ(opacity(*l, built + lifetime), 0) << l->name;
    EXPECT_EQ(makeView({.style = style, .persistent = true})->lifetime(), std::numeric_limits<double>::infinity());
  }
}

TEST_F(RingViewTest, PersistentRingsKeepASteadyOutlineUnderTheirAnimation) {
  struct Case {
    RingStyle style;
    double width, glow;
    // Zero leaves the path unchecked.
    size_t pathElements;  // 12 for the brackets
    std::vector<double> dashes;
  };
  const Case cases[] = {{RingStyle::corners, 3.0, 0.55, 12, {}},
                        {RingStyle::ants, 2.5, 0.5, 0, {12, 7}},
                        {RingStyle::neon, 2.5, 0.6, 0, {}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.style));
    auto view = makeView({.style = c.style, .persistent = true});
    ASSERT_GE(view->layer()->sublayers().size(), 2u);
    // Sublayers are drawn from first to last, so the front of the list is the lowest layer.
    EXPECT_EQ(view->layer()->sublayers().front()->name, "steady") << "beneath the style's ring";
    const ShapeLayer& steady = shape(*view, "steady");
    EXPECT_EQ(steady.lineWidth, c.width);
    EXPECT_EQ(steady.shadowOpacity, c.glow);
    EXPECT_EQ(steady.shadowRadius, 8);
    EXPECT_EQ(steady.lineDashPattern, c.dashes);
    if (c.pathElements) {
      EXPECT_EQ(steady.path.elements().size(), c.pathElements);
    }
    EXPECT_EQ(steady.animationKeys(), std::vector<std::string>{"steadyIn"}) << "it never marches";
    // A minute is far beyond the longest one-shot lifetime of 3.85 s, so the value read here is
    // the one the outline settles on.
    EXPECT_DOUBLE_EQ(std::get<double>(*steady.presentationValue("opacity", built + 60)), 0.8)
        << "it stays after the animation";
  }
}

TEST_F(RingViewTest, TheMarginPlacesTheRingTheSnapAndTheWaves) {
  // The two margins give rings of 132 × 72 and 112 × 52 in the same frame, so a fixed inset could
  // not satisfy both rounds.
  for (double margin : {14.0, 24.0}) {
    SCOPED_TRACE(margin);
    const Rect frame = Rect::make(0, 0, 160, 100);
    auto breath = makeView({.frame = frame, .margin = margin, .style = RingStyle::breath});
    expectNear(shape(*breath, "ring").path.bounds(), frame.insetBy(margin, margin));
    const auto* snap =
        dynamic_cast<const BasicAnimation*>(breath->layer()->sublayerNamed("ring")->animation("snap"));
    ASSERT_TRUE(snap && snap->from);
    // The snap starts outside the ring and closes in on it: with margin 14 from an inset of 4.2,
    // with margin 24 from 7.2.
    expectNear(std::get<Path>(*snap->from).bounds(), frame.insetBy(0.3 * margin, 0.3 * margin));

    auto ripple = makeView({.frame = frame, .margin = margin, .style = RingStyle::ripple});
    const auto* wave = dynamic_cast<const AnimationGroup*>(ripple->layer()->sublayerNamed("wave0")->animation("wave"));
    ASSERT_TRUE(wave);
    const auto* grow = dynamic_cast<const BasicAnimation*>(wave->animations.front().get());
    ASSERT_TRUE(grow && grow->to);
    SCOPED_TRACE("the waves reach margin − 4 beyond the ring");
    expectNear(std::get<Path>(*grow->to).bounds(), frame.insetBy(4, 4));
  }
}

TEST_F(RingViewTest, TheAccentFollowsTheAppearanceWithoutRestarting) {
  auto view = makeView({.style = RingStyle::sweep});
  display(view, Appearance::Light);
  const ShapeLayer& ring = shape(*view, "ring");
  EXPECT_EQ(ring.strokeColor, kAccent.light);
  EXPECT_EQ(ring.shadowColor, kAccent.light);
  // Keeps a shared handle on the running animation. As the old object stays alive, a replacement
  // could not take its address, and the comparison at the end really tells whether the run went
  // on.
  const auto orbit = ring.sharedAnimation("orbit");
  display(view, Appearance::Dark);
  EXPECT_EQ(ring.strokeColor, kAccent.dark);
  EXPECT_EQ(ring.shadowColor, kAccent.dark);
  EXPECT_EQ(ring.sharedAnimation("orbit"), orbit) << "the same run goes on";
}

TEST_F(RingViewTest, TheCaptionShowsOnlyWhenOnWantedAndNamed) {
  struct Case {
    const char* what;
    CaptionStyle style;
    RingView::Setup setup;
    std::vector<std::string> layers;
  };
  // The last two cases mark the limit from both sides. With margins of 24 the ring is 90 wide in a
  // view of 138, which is too narrow, and 91 wide in a view of 139, which is enough.
  const Case cases[] = {
      {"ring and caption", CaptionStyle::outlineDot, {.caption = {"app"}}, {"ring", "caption"}},
      {"the caption alone", CaptionStyle::outlineDot, {.caption = {"", "fix"}, .drawRing = false}, {"caption"}},
      {"the caption suppressed", CaptionStyle::outlineDot, {.caption = {"app"}, .suppressCaption = true}, {"ring"}},
      {"captions hidden", CaptionStyle::hidden, {.caption = {"app"}}, {"ring"}},
      {"nothing to name", CaptionStyle::titlebar, {}, {"ring"}},
      {"a ring too narrow", CaptionStyle::segmented, {.frame = Rect::make(0, 0, 138, 100), .caption = {"app"}},
       {"ring"}},
      {"just wide enough", CaptionStyle::segmented, {.frame = Rect::make(0, 0, 139, 100), .caption = {"app"}},
       {"ring", "caption"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    settings.setCaptionStyle(c.style);
    EXPECT_EQ(names(*makeView(c.setup)->layer()), c.layers);
  }
}

TEST_F(RingViewTest, CaptionTextsAndSegmentsFollowTheStyle) {
  auto text = [](const Layer& in, const char* name) {
    auto l = std::dynamic_pointer_cast<TextLayer>(in.findLayer(name));
    return l && l->attributedString && !l->hidden ? l->attributedString->text() : std::string("<none>");
  };
  struct Case {
    CaptionStyle style;
    const char* project;
    const char* task;
    // The separator stays even without a project, which is why some of these lines begin with
    // spaces or a dot.
    const char* line;      // "text"
    const char* taskText;  // segmented only
  };
  const Case cases[] = {
      {CaptionStyle::outlineDot, "app", "fix", "app  fix", "<none>"},
      {CaptionStyle::accentRule, "", "fix", "  fix", "<none>"},
      {CaptionStyle::titlebar, "app", "fix", "app \u00b7 fix", "<none>"},
      {CaptionStyle::titlebar, "", "fix", " \u00b7 fix", "<none>"},
      {CaptionStyle::segmented, "app", "fix", "app", "fix"},
      {CaptionStyle::segmented, "app", "", "app", "<none>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.line));
    settings.setCaptionStyle(c.style);
    auto view = makeView({.caption = {c.project, c.task}});
    auto caption = view->layer()->sublayerNamed("caption");
    ASSERT_TRUE(caption);
    EXPECT_EQ(text(*caption, "text"), c.line);
    EXPECT_EQ(text(*caption, "taskText"), c.taskText);
    if (c.style == CaptionStyle::segmented) {
      // Joined to a task segment, the accent segment rounds only its left corners.
      const CornerMask left = kCornerMinXMinY | kCornerMinXMaxY;
      // An empty task ends at its first character, so the accent segment stands alone and rounds
      // all its corners.
      EXPECT_EQ(caption->findLayer("segLeft")->maskedCorners, *c.task ? left : kAllCorners);
    }
    EXPECT_EQ(static_cast<bool>(caption->findLayer("closeGlyph")), c.style == CaptionStyle::titlebar);
  }
}

TEST_F(RingViewTest, ATaskWithNoRoomLeftShowsNothing) {
  // A ring 96 wide: the project takes its half, the task segment gets none.
  settings.setCaptionStyle(CaptionStyle::segmented);
  auto view = makeView({.frame = Rect::make(0, 0, 144, 100),
                        .caption = {"a-project-with-a-long-name", "a task",
                                    BadgeMode::of(BadgeMode::Kind::terminal)}});
  // The task's layer sits inside the caption, so it is looked up through the whole tree and not
  // among the view's direct sublayers.
  auto task = view->layer()->findLayer("taskText");
  ASSERT_TRUE(task);
  EXPECT_EQ(task->bounds.width(), 0);
  EXPECT_TRUE(task->hidden) << "a text layer without width would draw its whole line";
  EXPECT_TRUE(view->layer()->findLayer("badge"));
}

TEST_F(RingViewTest, TheTitlebarNeedsCaptionsTheStyleAndAText) {
  struct Case {
    CaptionStyle style;
    const char* project;
    const char* task;
    bool titlebar;
  };
  const Case cases[] = {{CaptionStyle::titlebar, "app", "", true},
                        {CaptionStyle::titlebar, "", "fix", true},
                        {CaptionStyle::titlebar, "", "", false},
                        {CaptionStyle::segmented, "app", "fix", false},
                        {CaptionStyle::hidden, "app", "fix", false}};
  for (const auto& c : cases) {
    settings.setCaptionStyle(c.style);
    // Asked of the settings and the texts alone, with no view built. Either text is enough, but
    // under another caption style even both are not.
    EXPECT_EQ(RingView::hasTitlebar(settings, {c.project, c.task}), c.titlebar)
        << static_cast<int>(c.style) << " '" << c.project << "' '" << c.task << "'";
  }
}

}  // namespace
}  // namespace gp
