#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>

#include "platform/graphics/AnimationDamage.h"
#include "platform/graphics/AnimationGroup.h"
#include "platform/graphics/BasicAnimation.h"
#include "platform/graphics/KeyframeAnimation.h"
#include "platform/graphics/Renderer.h"
#include "platform/graphics/ShapeLayer.h"

namespace gp {
namespace {

// A 200 × 120 point canvas at two pixels a point: the root is white, and
// the scenes below add layers that animate.
constexpr double kScale = 2;

std::shared_ptr<Layer> box(Rect frame, Color color) {
  auto l = Layer::create();
  l->setFrame(frame);
  l->backgroundColor = color;
  return l;
}

BasicAnimation pulse() {
  auto a = BasicAnimation::fromTo("opacity", 0.2, 1.0, 0.8);
  a.autoreverses = true;
  a.repeatCount = kRepeatForever;
  return a;
}

struct Scene {
  std::shared_ptr<Layer> root = box(Rect::make(0, 0, 200, 120), Color::white(1));
  std::shared_ptr<Layer> moving;
};

struct Case {
  std::string name;
  std::function<void(Scene&)> build;
  std::function<void(Scene&)> between;  // changes made by animations' ends between the pictures
  Rect within;                          // canvas pixels (rows from the top) the damage stays inside
};

// Whether the two images differ in any channel by more than `tolerance`.
int differingPixels(const Image& a, const Image& b, int tolerance = 1) {
  int n = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      Rgba8 p = a.pixel(x, y), q = b.pixel(x, y);
      if (std::abs(p.r - q.r) > tolerance || std::abs(p.g - q.g) > tolerance || std::abs(p.b - q.b) > tolerance ||
          std::abs(p.a - q.a) > tolerance)
        ++n;
    }
  return n;
}

const Rect kWhole = Rect::make(0, 0, 400, 240);

// The scene drawn whole at 0.1 into `shown`, and what changed by 0.3.
Rect damageAfterAFrame(Scene& s, const Renderer& renderer, AnimationDamage& damage, Image& shown) {
  damage.update(*s.root, 0.1, shown, false, renderer.fonts());
  renderer.renderInto(shown, *s.root, 0.1);
  return damage.update(*s.root, 0.3, shown, false, renderer.fonts());
}

std::vector<Case> cases() {
  return {
      {"PulseInsideScrolledClip",
       [](Scene& s) {
         // A clip at (20, 20, 100, 60) scrolled 100 points down its content;
         // one dot inside it, one cut by its edge, both pulsing with a glow.
         auto clip = box(Rect::make(20, 20, 100, 60), Color::rgb(0.9, 0.9, 1));
         clip->masksToBounds = true;
         auto content = Layer::create();
         content->setFrame(Rect::make(0, -100, 100, 300));
         auto inside = box(Rect::make(10, 110, 20, 20), Color::rgb(0.2, 0.6, 0.2));
         auto cut = box(Rect::make(80, 150, 40, 20), Color::rgb(0.8, 0.2, 0.2));
         for (auto& dot : {inside, cut}) {
           dot->shadowColor = Color::rgb(0, 0, 0);
           dot->shadowOpacity = 0.8;
           dot->shadowRadius = 6;
           dot->addAnimation(pulse(), "pulse", 0);
           content->addSublayer(dot);
         }
         clip->addSublayer(content);
         s.root->addSublayer(clip);
       },
       {},
       Rect::make(40, 80, 200, 120)},
      {"MovedLayer",
       [](Scene& s) {
         s.moving = box(Rect::make(10, 10, 20, 20), Color::rgb(0.1, 0.3, 0.9));
         s.root->addSublayer(s.moving);
         s.moving->addAnimation(BasicAnimation::fromTo("position", Point{20, 20}, Point{170, 90}, 1.0), "slide", 0);
       },
       {},
       kWhole},
      {"OverlappingSiblingAbove",
       [](Scene& s) {
         auto below = box(Rect::make(40, 40, 60, 40), Color::rgb(0.9, 0.5, 0.1));
         below->addAnimation(pulse(), "pulse", 0);
         s.root->addSublayer(below);
         s.root->addSublayer(box(Rect::make(70, 30, 60, 30), Color::rgb(0.1, 0.1, 0.1)));
       },
       {},
       Rect::make(80, 80, 120, 80)},
      {"AnimationRemovedBetween",
       [](Scene& s) {
         s.moving = box(Rect::make(150, 80, 30, 30), Color::rgb(0.5, 0.1, 0.7));
         s.root->addSublayer(s.moving);
         s.moving->addAnimation(BasicAnimation::fromTo("position", Point{30, 30}, Point{100, 60}, 1.0), "slide", 0);
       },
       [](Scene& s) { s.moving->removeAnimation("slide"); },
       kWhole},
      {"LayerRemovedBetween",
       [](Scene& s) {
         s.moving = box(Rect::make(60, 50, 30, 30), Color::rgb(0.2, 0.7, 0.7));
         s.moving->addAnimation(pulse(), "pulse", 0);
         s.root->addSublayer(s.moving);
       },
       [](Scene& s) { s.moving->removeFromSuperlayer(); },
       Rect::make(120, 80, 60, 60)},
      // Deep in a row whose other layers stand still: the walk must reach
      // a layer whose animation ended, and one whose animation began.
      {"AnimationEndsDeepInARow",
       [](Scene& s) {
         auto row = box(Rect::make(10, 10, 180, 40), Color::rgb(0.9, 0.9, 0.9));
         row->masksToBounds = true;
         auto inner = Layer::create();
         inner->setFrame(Rect::make(0, 0, 180, 40));
         s.moving = box(Rect::make(120, 10, 20, 20), Color::rgb(0.8, 0.3, 0.1));
         inner->addSublayer(box(Rect::make(5, 5, 10, 10), Color::rgb(0.1, 0.1, 0.1)));
         inner->addSublayer(s.moving);
         row->addSublayer(inner);
         s.root->addSublayer(row);
         s.moving->addAnimation(BasicAnimation::fromTo("position", Point{30, 20}, Point{90, 20}, 1.0), "slide", 0);
       },
       [](Scene& s) { s.moving->removeAnimation("slide"); },
       Rect::make(20, 140, 360, 80)},
      // Under a rounded mask, as a window's surface: a part in its middle
      // draws without the mask, one over its corner through it.
      {"PulsesUnderARoundedMask",
       [](Scene& s) {
         auto surface = box(Rect::make(10, 10, 180, 100), Color::rgb(0.8, 0.85, 0.9));
         auto outline = box(Rect::make(0, 0, 180, 100), Color::rgb(0, 0, 0));
         outline->cornerRadius = 16;
         surface->setMask(outline);
         for (Rect r : {Rect::make(80, 40, 20, 20), Rect::make(1, 1, 12, 12)}) {
           auto dot = box(r, Color::rgb(0.9, 0.2, 0.2));
           dot->addAnimation(pulse(), "pulse", 0);
           surface->addSublayer(dot);
         }
         s.root->addSublayer(surface);
       },
       {},
       Rect::make(10, 90, 220, 150)},
      {"AnimationBeginsInAStillRow",
       [](Scene& s) {
         auto row = box(Rect::make(10, 60, 180, 40), Color::rgb(0.9, 0.9, 0.9));
         auto inner = Layer::create();
         inner->setFrame(Rect::make(0, 0, 180, 40));
         s.moving = box(Rect::make(20, 10, 20, 20), Color::rgb(0.1, 0.6, 0.3));
         inner->addSublayer(s.moving);
         row->addSublayer(inner);
         s.root->addSublayer(row);
         // Something must animate from the start for there to be damage.
         auto dot = box(Rect::make(170, 5, 10, 10), Color::rgb(0.3, 0.3, 0.8));
         dot->addAnimation(pulse(), "pulse", 0);
         s.root->addSublayer(dot);
       },
       [](Scene& s) {
         s.moving->addAnimation(BasicAnimation::fromTo("position", Point{60, 20}, Point{160, 20}, 1.0), "slide", 0.5);
       },
       kWhole},
      {"GlowingStrokeFadesByItsColours",
       [](Scene& s) {
         // A bare stroke glowing in its own colour fades without a group:
         // the walk's picture of it and the renderer's must not share the
         // colours faded into it.
         auto ring = ShapeLayer::create();
         ring->setFrame(Rect::make(30, 20, 120, 70));
         ring->path = Path::roundedRect(Rect::make(0, 0, 120, 70), 12);
         ring->fillColor = Color::clear();
         ring->strokeColor = Color::rgb(0.2, 0.5, 0.95);
         ring->lineWidth = 3;
         ring->shadowColor = ring->strokeColor;
         ring->shadowOpacity = 0.9;
         ring->shadowRadius = 5;
         ring->addAnimation(pulse(), "pulse", 0);
         s.root->addSublayer(ring);
       },
       {},
       Rect::make(10, 10, 345, 230)},
  };
}

// Drawing only the damage over the last picture gives the picture a whole
// drawing gives, and the damage keeps to where the animations are.
TEST(AnimationDamageTest, DrawingTheDamageOverTheLastPictureGivesTheWholePicture) {
  Renderer renderer;
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.name);
    for (bool kept : {false, true}) {
      SCOPED_TRACE(kept ? "the renderer and the damage keep what they built and bring anew only what animates"
                        : "built whole");
      Scene s;
      c.build(s);
      AnimationDamage damage;
      Image shown(400, 240, kScale);
      damage.update(*s.root, 0.1, shown, false, renderer.fonts());
      RenderOptions first;
      first.keepTree = kept;
      renderer.renderInto(shown, *s.root, 0.1, first);
      for (double t : {0.3, 0.55}) {
        if (t > 0.5 && c.between) c.between(s);
        Rect region = damage.update(*s.root, t, shown, false, renderer.fonts(), kept);
        ASSERT_FALSE(region.isEmpty());
        EXPECT_EQ(region.intersection(c.within), region) << region.minX() << "," << region.minY() << " "
                                                         << region.width() << "×" << region.height();
        RenderOptions options;
        if (kept) {
          options.regions = damage.rects();
          options.keepTree = options.onlyAnimationsChanged = true;
        } else {
          options.region = region;
        }
        renderer.renderInto(shown, *s.root, t, options);
        Image whole(400, 240, kScale);
        renderer.renderInto(whole, *s.root, t);
        EXPECT_EQ(differingPixels(shown, whole), 0) << "at " << t;
      }
    }
  }
}

// Distant animations are separate rectangles, drawn and put each once; what
// lies between them is neither. Drawing the list gives the whole picture.
TEST(AnimationDamageTest, DistantAnimationsAreSeparateRectanglesThatDoNotOverlap) {
  Renderer renderer;
  Scene s;
  s.root->addSublayer(box(Rect::make(60, 40, 80, 40), Color::rgb(0.1, 0.1, 0.1)));  // between them
  for (Rect r : {Rect::make(10, 10, 20, 20), Rect::make(170, 90, 20, 20), Rect::make(40, 90, 20, 20)}) {
    auto dot = box(r, Color::rgb(0.2, 0.4, 0.9));
    dot->addAnimation(pulse(), "pulse", 0);
    s.root->addSublayer(dot);
  }
  AnimationDamage damage;
  Image shown(400, 240, kScale);
  const Rect bounds = damageAfterAFrame(s, renderer, damage, shown);
  const std::vector<Rect>& rects = damage.rects();
  ASSERT_EQ(rects.size(), 3u);
  double area = 0;
  for (size_t i = 0; i < rects.size(); ++i) {
    area += rects[i].width() * rects[i].height();
    EXPECT_EQ(rects[i].intersection(bounds), rects[i]);
    for (size_t j = i + 1; j < rects.size(); ++j) EXPECT_FALSE(rects[i].intersects(rects[j]));
  }
  EXPECT_LT(area, 3 * 48.0 * 48.0);  // each dot's 40 × 40 pixels and little more
  EXPECT_TRUE(damage.animates());
  RenderOptions options;
  options.regions = rects;
  renderer.renderInto(shown, *s.root, 0.3, options);
  Image whole(400, 240, kScale);
  renderer.renderInto(whole, *s.root, 0.3);
  EXPECT_EQ(differingPixels(shown, whole), 0);
}

// A breathing ring (a bare stroke and its glow, as a focus ring draws one)
// damages its four sides, not the middle it leaves untouched: the sides
// touch at the corners and stay apart. The middle spared is as wide as the
// line's and the glow's reach allow: a mitred join reaches further only where
// the path turns a corner (a square one by √2), never along a rounded
// rectangle's smooth bends. Drawing the sides gives the whole picture.
TEST(AnimationDamageTest, ARingDamagesItsSidesNotItsMiddle) {
  for (bool rounded : {true, false})
    for (bool withGlow : {false, true}) {
      SCOPED_TRACE(std::string(rounded ? "rounded" : "square corners") + (withGlow ? ", with a glow" : ", a bare line"));
      Renderer renderer;
      Scene s;
      s.root->addSublayer(box(Rect::make(85, 55, 30, 10), Color::rgb(0.1, 0.5, 0.2)));  // inside the ring
      auto ring = ShapeLayer::create();
      ring->setFrame(Rect::make(20, 15, 160, 90));
      ring->path = rounded ? Path::roundedRect(Rect::make(0, 0, 160, 90), 12) : Path::rect(Rect::make(0, 0, 160, 90));
      ring->fillColor = Color::clear();
      ring->strokeColor = Color::rgb(1, 0.6, 0.1);
      ring->lineWidth = 3.5;  // mitred joins, limit 10
      if (withGlow) {
        ring->shadowColor = ring->strokeColor;
        ring->shadowOpacity = 0.9;
        ring->shadowRadius = 6;
      }
      ring->addAnimation(pulse(), "pulse", 0);
      s.root->addSublayer(ring);
      AnimationDamage damage;
      Image shown(400, 240, kScale);
      damageAfterAFrame(s, renderer, damage, shown);
      const std::vector<Rect>& rects = damage.rects();
      ASSERT_EQ(rects.size(), 4u);
      // 20 points in from the ring's line on every side, in pixels from the
      // top: a reach of the miter limit's 10 half-lines would take 16 more.
      const Rect middle = Rect::make(80, 70, 240, 100);
      for (size_t i = 0; i < rects.size(); ++i) {
        EXPECT_FALSE(rects[i].intersects(middle))
            << rects[i].minX() << "," << rects[i].minY() << " " << rects[i].width() << "×" << rects[i].height();
        for (size_t j = i + 1; j < rects.size(); ++j) EXPECT_FALSE(rects[i].intersects(rects[j]));
      }
      RenderOptions options;
      options.regions = rects;
      renderer.renderInto(shown, *s.root, 0.3, options);
      Image whole(400, 240, kScale);
      renderer.renderInto(whole, *s.root, 0.3);
      EXPECT_EQ(differingPixels(shown, whole, 0), 0);
    }
}

TEST(AnimationDamageTest, JoiningKeepsRectanglesApartAndFew) {
  struct Case {
    const char* what;
    std::vector<Rect> in;
    size_t most;
    std::vector<Rect> out;
  };
  const std::vector<Case> cases = {
      {"apart", {Rect::make(0, 0, 10, 10), Rect::make(20, 0, 10, 10)}, 4,
       {Rect::make(0, 0, 10, 10), Rect::make(20, 0, 10, 10)}},
      {"overlapping", {Rect::make(0, 0, 10, 10), Rect::make(5, 5, 10, 10)}, 4, {Rect::make(0, 0, 15, 15)}},
      {"touching", {Rect::make(0, 0, 10, 10), Rect::make(10, 0, 10, 10)}, 4, {Rect::make(0, 0, 20, 10)}},
      {"nearly touching", {Rect::make(0, 0, 10, 10), Rect::make(0, 12, 10, 10)}, 4, {Rect::make(0, 0, 10, 22)}},
      {"three pixels apart", {Rect::make(0, 0, 10, 10), Rect::make(13, 0, 10, 10)}, 4,
       {Rect::make(0, 0, 10, 10), Rect::make(13, 0, 10, 10)}},
      {"chain", {Rect::make(0, 0, 10, 10), Rect::make(30, 0, 10, 10), Rect::make(8, 0, 25, 4)}, 4,
       {Rect::make(0, 0, 40, 10)}},
      {"a ring's sides touch and stay apart",
       {Rect::make(0, 0, 100, 10), Rect::make(0, 90, 100, 10), Rect::make(0, 10, 10, 80),
        Rect::make(90, 10, 10, 80)},
       4,
       {Rect::make(0, 0, 100, 10), Rect::make(0, 90, 100, 10), Rect::make(0, 10, 10, 80),
        Rect::make(90, 10, 10, 80)}},
      {"empty ones go", {Rect::make(0, 0, 10, 10), Rect::make(50, 50, 0, 10)}, 4, {Rect::make(0, 0, 10, 10)}},
      {"too many: the nearest join",
       {Rect::make(0, 0, 10, 10), Rect::make(12, 0, 10, 10), Rect::make(100, 100, 10, 10)}, 2,
       {Rect::make(0, 0, 22, 10), Rect::make(100, 100, 10, 10)}},
  };
  for (const Case& c : cases) EXPECT_EQ(joinOverlapping(c.in, c.most), c.out) << c.what;
}

// Frame after frame of a pulsing glow, as a window draws them: only what
// the damage names, over the last picture, but whole after its model changed
// (a larger glow, a sublayer taken away). The damage of the frames after that
// change is found from the tree as it is now, not as it was first built.
TEST(AnimationDamageTest, FramesAfterAChangeOfTheTreeFollowTheTreeAsItIsNow) {
  struct Change {
    std::string name;
    std::function<void(Layer& glow, Layer& dot)> apply;
  };
  const Change changes[] = {
      {"a larger glow", [](Layer& glow, Layer&) { glow.shadowPath = Path::ellipse(Rect::make(-30, -30, 80, 80)); }},
      {"the glow's holder grows", [](Layer& glow, Layer&) { glow.setFrame(Rect::make(110, 30, 50, 50)); }},
      {"a sublayer taken away", [](Layer&, Layer& dot) { dot.removeFromSuperlayer(); }},
  };
  Renderer renderer;
  for (const Change& change : changes) {
    SCOPED_TRACE(change.name);
    Scene s;
    auto glow = box(Rect::make(120, 40, 20, 20), Color::rgb(0.9, 0.5, 0.1));
    glow->shadowColor = Color::rgb(0.9, 0.5, 0.1);
    glow->shadowOpacity = 1;
    glow->shadowRadius = 5;
    glow->shadowPath = Path::ellipse(Rect::make(0, 0, 20, 20));
    auto dot = box(Rect::make(-10, -10, 8, 8), Color::rgb(0.1, 0.2, 0.8));  // reaching out of the glow
    glow->addSublayer(dot);
    glow->addAnimation(pulse(), "pulse", 0);
    s.root->addSublayer(glow);
    AnimationDamage damage;
    Image shown(400, 240, kScale);
    RenderOptions whole;
    whole.keepTree = true;
    RenderOptions part;
    part.keepTree = part.onlyAnimationsChanged = true;
    double t = 0.1;
    auto frame = [&](bool onlyAnimations) {
      const Rect region = damage.update(*s.root, t, shown, false, renderer.fonts(), onlyAnimations);
      RenderOptions options = onlyAnimations ? part : whole;
      if (onlyAnimations) options.regions = damage.rects();
      options.presentations = &damage.presentations();
      if (!onlyAnimations || !region.isEmpty()) renderer.renderInto(shown, *s.root, t, options);
      Image expected(400, 240, kScale);
      renderer.renderInto(expected, *s.root, t);
      EXPECT_EQ(differingPixels(shown, expected), 0) << "at " << t;
      t += 0.15;
    };
    frame(false);
    frame(true);
    frame(true);
    change.apply(*glow, *dot);
    frame(false);
    frame(true);
    frame(true);
  }
}

TEST(AnimationDamageTest, NothingAnimatingOrAnimationsOverLeaveNoDamage) {
  Renderer renderer;
  Scene s;
  s.root->addSublayer(box(Rect::make(10, 10, 50, 50), Color::rgb(0.3, 0.3, 0.3)));
  auto fading = box(Rect::make(100, 10, 50, 50), Color::rgb(0.3, 0.6, 0.3));
  fading->addAnimation(BasicAnimation::fromTo("opacity", 0.0, 1.0, 0.2), "in", 0);
  s.root->addSublayer(fading);
  Image canvas(400, 240, kScale);
  AnimationDamage damage;
  EXPECT_FALSE(damage.update(*s.root, 0.1, canvas, false, renderer.fonts()).isEmpty());
  // The fade ends between these pictures: the last one changes its layer.
  EXPECT_EQ(damage.update(*s.root, 0.3, canvas, false, renderer.fonts()), Rect::make(200, 120, 100, 100));
  EXPECT_TRUE(damage.update(*s.root, 0.5, canvas, false, renderer.fonts()).isEmpty());
  // A tree seen for the first time has only what animates then.
  damage.forget();
  EXPECT_TRUE(damage.update(*s.root, 0.6, canvas, false, renderer.fonts()).isEmpty());
}

// A slow loop draws at the rate its motion needs, whatever it animates: a
// glow's radius is a length, so it waits for half a pixel of change as a
// moving edge does, not for a colour step. Counted over one second of
// frames at 60 a second, after the loop's first picture.
TEST(AnimationDamageTest, SlowLoopsDrawOnlyWhenTheyMovedEnoughToSee) {
  struct Motion {
    std::string name;
    std::function<void(Layer&)> animate;
    int atMost, atLeast;  // frames of the 60 that draw
  };
  auto looping = [](auto a, double duration) {
    a.duration = duration;
    a.autoreverses = true;
    a.repeatCount = kRepeatForever;
    return a;
  };
  const Motion motions[] = {
      {"a small dot's glow breathing (a compact working dot)",
       [&](Layer& l) {
         AnimationGroup g;
         g.add(BasicAnimation::fromTo("transform.scale", 0.5, 1.0, 0))
             .add(BasicAnimation::fromTo("shadowRadius", 1.5, 10.0, 0))
             .add(BasicAnimation::fromTo("opacity", 0.45, 1.0, 0));
         l.addAnimation(looping(g, 1.4), "pulse", 0);
       },
       20, 4},
      {"a glow's radius alone", [&](Layer& l) { l.addAnimation(looping(BasicAnimation::fromTo("shadowRadius", 1.5, 10.0, 1.4), 1.4), "glow", 0); }, 20, 4},
      {"a quick slide moves every frame",
       [&](Layer& l) { l.addAnimation(BasicAnimation::fromTo("position", Point{20, 20}, Point{180, 100}, 2.0), "slide", 0); },
       60, 60},
  };
  Renderer renderer;
  for (const Motion& m : motions) {
    SCOPED_TRACE(m.name);
    Scene s;
    auto dot = box(Rect::make(60, 40, 6, 6), Color::rgb(0.2, 0.6, 0.9));
    dot->cornerRadius = 3;
    dot->shadowColor = Color::rgb(0.2, 0.6, 0.9);
    dot->shadowOpacity = 1;
    dot->shadowRadius = 4;
    m.animate(*dot);
    s.root->addSublayer(dot);
    Image canvas(400, 240, kScale);
    AnimationDamage damage;
    (void)damage.update(*s.root, 0.2, canvas, false, renderer.fonts());
    int drawn = 0;
    for (int frame = 1; frame <= 60; ++frame) {
      drawn += !damage.update(*s.root, 0.2 + frame / 60.0, canvas, false, renderer.fonts()).isEmpty();
      EXPECT_TRUE(damage.animates());
    }
    EXPECT_LE(drawn, m.atMost);
    EXPECT_GE(drawn, m.atLeast);
  }
}

// A dot between its waves is drawn as it was, its presentation made once
// for the whole rest, and whatever ends the rest draws it on time: its next
// wave, an animation put in place of its own or beside it, its holder set
// moving, or a change of the tree (drawn whole, as a display draws it).
// Frames 1/60 s apart over two waves, drawn part by part as a display draws
// them, each give the damage and the picture that a walk looking at every
// moving layer anew gives (one told that the tree may have changed).
TEST(AnimationDamageTest, ALayerAtRestIsDrawnOnTimeWhenItsRestEnds) {
  struct Dots {
    std::shared_ptr<Layer> root, holder, dot;
  };
  struct Change {
    std::string name;
    // Made at the first frame at or after 0.9 s, inside the first rest
    // (0.47 s to 1.25 s); whether it needs a whole picture.
    std::function<bool(Dots&)> make;
  };
  const Change changes[] = {
      {"none: it rises again", [](Dots&) { return false; }},
      {"its wave replaced by a slide",
       [](Dots& s) {
         s.dot->addAnimation(BasicAnimation::fromTo("position", Point{60, 40}, Point{120, 70}, 0.6), "wave", 0.9);
         return false;
       }},
      {"a fade added beside its wave",
       [](Dots& s) {
         s.dot->addAnimation(BasicAnimation::fromTo("opacity", 1.0, 0.2, 0.5), "fade", 0.9);
         return false;
       }},
      {"its holder set sliding",
       [](Dots& s) {
         s.holder->addAnimation(BasicAnimation::fromTo("position.x", 50.0, 140.0, 0.5), "slide", 0.9);
         return false;
       }},
      {"moved by the tree",
       [](Dots& s) {
         s.dot->position.x += 30;
         return true;
       }},
      {"hidden by the tree",
       [](Dots& s) {
         s.dot->hidden = true;
         return true;
       }},
  };
  Renderer renderer;
  for (const Change& c : changes) {
    for (double rate : {0.0, 20.0}) {
      SCOPED_TRACE(c.name + (rate > 0 ? " on ticks" : " at every frame"));
      Dots s;
      s.root = box(Rect::make(0, 0, 200, 120), Color::white(1));
      s.holder = box(Rect::make(20, 20, 100, 60), Color::rgb(0.9, 0.9, 1));
      s.dot = box(Rect::make(40, 20, 12, 12), Color::rgb(0.2, 0.6, 0.9));
      s.dot->cornerRadius = 6;
      AnimationGroup wave;
      const std::vector<double> times{0, 0.16, 0.32, 1};
      KeyframeAnimation rise{"position.y"}, glow{"opacity"};
      rise.values = {26.0, 38.0, 26.0, 26.0};
      glow.values = {0.45, 1.0, 0.45, 0.45};
      rise.keyTimes = glow.keyTimes = times;
      wave.add(rise).add(glow);
      wave.duration = 1.15;
      wave.timingFunction = TimingFunction::easeInEaseOut();
      wave.repeatCount = kRepeatForever;
      wave.beginTime = 0.1;
      wave.framesPerSecond = rate;
      s.dot->addAnimation(wave, "wave", 0);
      s.holder->addSublayer(s.dot);
      s.root->addSublayer(s.holder);
      // The display as it draws (`quick`, told when only animations changed),
      // and one whose walk looks at every moving layer anew.
      struct Display {
        Renderer renderer;
        AnimationDamage damage;
        Image shown{400, 240, kScale};
      };
      Display quick, anew;
      auto draw = [&](Display& d, double t, bool whole, bool onlyAnimations) {
        const Rect region = d.damage.update(*s.root, t, d.shown, false, d.renderer.fonts(), onlyAnimations && !whole);
        if (!whole && region.isEmpty()) return;
        RenderOptions o;
        o.keepTree = true;
        if (!whole) {
          o.onlyAnimationsChanged = onlyAnimations;
          o.regions = d.damage.rects();
        }
        d.renderer.renderInto(d.shown, *s.root, t, o);
      };
      draw(quick, 0.1, true, true);
      draw(anew, 0.1, true, false);
      bool changed = false;
      int keptPresentation = 0, drawn = 0;
      const Layer* last = nullptr;
      for (int frame = 1; frame <= 144; ++frame) {
        const double t = 0.1 + frame / 60.0;
        const bool whole = !changed && t >= 0.9 && c.make(s);
        changed = changed || t >= 0.9;
        draw(quick, t, whole, true);
        draw(anew, t, whole, false);
        ASSERT_EQ(quick.damage.rects(), anew.damage.rects()) << "at " << t;
        const size_t pixels = size_t(quick.shown.width()) * size_t(quick.shown.height());
        ASSERT_TRUE(std::equal(quick.shown.premultiplied(), quick.shown.premultiplied() + pixels,
                               anew.shown.premultiplied()))
            << differingPixels(quick.shown, anew.shown, 0) << " pixels differ at " << t;
        drawn += !quick.damage.rects().empty();
        const std::shared_ptr<const Layer>* made = quick.damage.presentations().find(*s.dot, t);
        const Layer* now = made ? made->get() : nullptr;
        keptPresentation += now && now == last;
        last = now;
      }
      EXPECT_GT(drawn, 5);
      // Its rests (a first one from 0.47 s, a second from 1.62 s) made
      // its presentation once each.
      if (c.name.starts_with("none")) {
        EXPECT_GT(keptPresentation, 50);
      }
    }
  }
}

// A loop inside a clip keeps the picture changing only while it shows: one
// scrolled out of sight draws nothing and asks for no next picture, in its
// resting phases and unseen between its rings too, so a window holding it
// requests no frames; scrolled back, it asks again.
TEST(AnimationDamageTest, ALoopScrolledOutOfItsClipKeepsNothingDrawing) {
  struct Place {
    std::string name;
    double contentY;  // the content's top in the clip
    bool shows;
  };
  const Place places[] = {{"in sight", 0, true}, {"scrolled out below", -200, false}, {"scrolled out above", 100, false}};
  Renderer renderer;
  for (const Place& p : places) {
    SCOPED_TRACE(p.name);
    Scene s;
    auto clip = box(Rect::make(20, 20, 100, 60), Color::rgb(0.9, 0.9, 1));
    clip->masksToBounds = true;
    auto content = Layer::create();
    content->setFrame(Rect::make(0, p.contentY, 100, 300));
    auto dot = box(Rect::make(40, 20, 6, 6), Color::rgb(0.2, 0.6, 0.9));
    dot->cornerRadius = 3;
    dot->shadowColor = Color::rgb(0.2, 0.6, 0.9);
    dot->shadowOpacity = 1;
    AnimationGroup g;  // a small dot's breathing glow, with phases too slight to draw
    g.add(BasicAnimation::fromTo("transform.scale", 0.5, 1.0, 0))
        .add(BasicAnimation::fromTo("shadowRadius", 1.5, 10.0, 0))
        .add(BasicAnimation::fromTo("opacity", 0.45, 1.0, 0));
    g.duration = 1.4;
    g.autoreverses = true;
    g.repeatCount = kRepeatForever;
    dot->addAnimation(g, "pulse", 0);
    content->addSublayer(dot);
    // A sonar ring around it, unseen between its rings.
    auto ring = box(Rect::make(36, 16, 14, 14), Color::clear());
    ring->borderWidth = 1;
    ring->borderColor = Color::rgb(0.2, 0.6, 0.9);
    ring->opacity = 0;
    KeyframeAnimation sonar{"opacity"};
    sonar.values = {0.0, 0.0, 0.8, 0.0};
    sonar.keyTimes = {0, 0.5, 0.6, 1};
    sonar.duration = 1.2;
    sonar.repeatCount = kRepeatForever;
    ring->addAnimation(sonar, "sonar", 0);
    content->addSublayer(ring);
    clip->addSublayer(content);
    s.root->addSublayer(clip);
    Image canvas(400, 240, kScale);
    AnimationDamage damage;
    (void)damage.update(*s.root, 0.2, canvas, false, renderer.fonts());
    int drawn = 0, animating = 0;
    for (int frame = 1; frame <= 90; ++frame) {
      drawn += !damage.update(*s.root, 0.2 + frame / 60.0, canvas, false, renderer.fonts()).isEmpty();
      animating += damage.animates();
    }
    if (p.shows) {
      EXPECT_EQ(animating, 90);
      EXPECT_GT(drawn, 0);
    } else {
      EXPECT_EQ(animating, 0) << "an unseen loop asked for pictures";
      EXPECT_EQ(drawn, 0);
      // Scrolled into sight (a change of the tree, drawn whole), it goes on.
      content->setFrame(Rect::make(0, 0, 100, 300));
      int back = 0;
      for (int frame = 91; frame <= 150; ++frame) {
        (void)damage.update(*s.root, 0.2 + frame / 60.0, canvas, false, renderer.fonts());
        back += damage.animates();
      }
      EXPECT_EQ(back, 60) << "a loop scrolled back into sight stopped";
    }
  }
}

// Whether a frame only faded, and whether the picture goes on changing, are
// answers about the whole tree: the parts the walk does not go under (what
// lies below a moving, hidden or cut-away layer, and masks) count as much
// as those it does. Each tree is noted at 0.1 and again at 0.3, when only
// its animations changed.
TEST(AnimationDamageTest, FadingAndAnimatingAreAnswersAboutTheWholeTree) {
  struct Tree {
    std::string name;
    std::function<void(Layer& root)> build;
    bool onlyFades, animates;
  };
  auto slide = [] { return BasicAnimation::fromTo("position", Point{30, 30}, Point{150, 90}, 1.0); };
  auto shortSlide = [] { return BasicAnimation::fromTo("position", Point{30, 30}, Point{60, 40}, 0.15); };
  auto shortFade = [] { return BasicAnimation::fromTo("opacity", 0.0, 1.0, 0.15); };
  auto add = [](Layer& to, Rect frame) {
    auto l = box(frame, Color::rgb(0.2, 0.5, 0.8));
    to.addSublayer(l);
    return l;
  };
  const Tree trees[] = {
      {"a glow that breathes", [&](Layer& root) { add(root, Rect::make(20, 20, 30, 30))->addAnimation(pulse(), "pulse", 0); },
       true, true},
      {"a moving dot", [&](Layer& root) { add(root, Rect::make(20, 20, 10, 10))->addAnimation(slide(), "slide", 0); },
       false, true},
      {"a fade that ended between the two pictures",
       [&](Layer& root) { add(root, Rect::make(20, 20, 30, 30))->addAnimation(shortFade(), "in", 0); }, true, false},
      {"a slide that ended between the two pictures",
       [&](Layer& root) { add(root, Rect::make(20, 20, 30, 30))->addAnimation(shortSlide(), "move", 0); }, false,
       false},
      {"two fading layers in one holder",
       [&](Layer& root) {
         auto holder = add(root, Rect::make(10, 10, 150, 80));
         add(*holder, Rect::make(5, 5, 20, 20))->addAnimation(pulse(), "pulse", 0);
         add(*holder, Rect::make(60, 5, 20, 20))->addAnimation(pulse(), "pulse", 0);
       },
       true, true},
      {"a fading layer and a moving one in one holder",
       [&](Layer& root) {
         auto holder = add(root, Rect::make(10, 10, 150, 80));
         add(*holder, Rect::make(5, 5, 20, 20))->addAnimation(pulse(), "pulse", 0);
         add(*holder, Rect::make(60, 5, 20, 20))->addAnimation(slide(), "slide", 0);
       },
       false, true},
      {"a fading layer over a sliding sublayer",
       [&](Layer& root) {
         auto glow = add(root, Rect::make(10, 10, 150, 80));
         glow->addAnimation(pulse(), "pulse", 0);
         add(*glow, Rect::make(5, 5, 20, 20))->addAnimation(slide(), "slide", 0);
       },
       false, true},
      {"a fading layer over a fading sublayer",
       [&](Layer& root) {
         auto glow = add(root, Rect::make(10, 10, 150, 80));
         glow->addAnimation(pulse(), "pulse", 0);
         add(*glow, Rect::make(5, 5, 20, 20))->addAnimation(pulse(), "pulse", 0);
       },
       true, true},
      {"a slide under a hidden layer",
       [&](Layer& root) {
         auto pane = add(root, Rect::make(10, 10, 150, 80));
         pane->hidden = true;
         add(*pane, Rect::make(5, 5, 20, 20))->addAnimation(slide(), "slide", 0);
       },
       false, false},
      {"a slide its holder's clip cuts away, beside a glow",
       [&](Layer& root) {
         auto clip = add(root, Rect::make(10, 10, 40, 40));
         clip->masksToBounds = true;
         add(*clip, Rect::make(100, 100, 20, 20))->addAnimation(slide(), "slide", 0);
         auto cut = add(root, Rect::make(60, 10, 0, 0));
         cut->masksToBounds = true;
         add(*cut, Rect::make(0, 0, 20, 20))->addAnimation(slide(), "slide", 0);
         add(root, Rect::make(120, 60, 20, 20))->addAnimation(pulse(), "pulse", 0);
       },
       false, true},
      {"a sliding mask of a fading layer",
       [&](Layer& root) {
         auto glow = add(root, Rect::make(10, 10, 150, 80));
         glow->addAnimation(pulse(), "pulse", 0);
         auto mask = box(Rect::make(0, 0, 150, 80), Color::rgb(0, 0, 0));
         mask->addAnimation(slide(), "slide", 0);
         glow->setMask(mask);
       },
       false, true},
      {"a fading mask of a still layer",
       [&](Layer& root) {
         auto still = add(root, Rect::make(10, 10, 150, 80));
         auto mask = box(Rect::make(0, 0, 150, 80), Color::rgb(0, 0, 0));
         mask->addAnimation(pulse(), "pulse", 0);
         still->setMask(mask);
       },
       true, true},
      {"a slide that ended over a sublayer that goes on fading",
       [&](Layer& root) {
         auto moved = add(root, Rect::make(10, 10, 100, 60));
         moved->addAnimation(shortSlide(), "move", 0);
         add(*moved, Rect::make(5, 5, 20, 20))->addAnimation(pulse(), "pulse", 0);
       },
       false, true},
  };
  Renderer renderer;
  for (const Tree& tree : trees) {
    SCOPED_TRACE(tree.name);
    Scene s;
    tree.build(*s.root);
    Image canvas(400, 240, kScale);
    AnimationDamage damage;
    (void)damage.update(*s.root, 0.1, canvas, false, renderer.fonts());
    EXPECT_FALSE(damage.onlyFades()) << "a first picture has nothing to compare with";
    (void)damage.update(*s.root, 0.3, canvas, false, renderer.fonts(), true);
    EXPECT_EQ(damage.onlyFades(), tree.onlyFades);
    EXPECT_EQ(damage.animates(), tree.animates);
  }
}

}  // namespace
}  // namespace gp
