// A focus ring pulses under a still caption and badge and beside a still
// label: the frames that only carry its animation paint the ring's line from
// its kept coverage and the caption and label from kept pictures of
// themselves. Built
// part by part, the picture must stay what a whole drawing of the tree is,
// whatever changes after the pictures were made.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/graphics/AnimationDamage.h"
#include "platform/graphics/AnimationGroup.h"
#include "platform/graphics/AnimationKeyPaths.h"
#include "platform/graphics/AnimationRate.h"
#include "platform/graphics/BasicAnimation.h"
#include "platform/graphics/GradientLayer.h"
#include "platform/graphics/KeyframeAnimation.h"
#include "platform/graphics/Renderer.h"
#include "platform/graphics/ShapeLayer.h"
#include "platform/graphics/TextLayer.h"
#include "platform/graphics/cairo/CairoSupport.h"
#include "platform/graphics/cairo/KeptPicture.h"
#include "platform/graphics/cairo/RenderTree.h"
#include "platform/graphics/cairo/ShadowCache.h"
#include "tests/graphics/PartialDisplay.h"
#include "tests/graphics/PixelProbe.h"
#include "tests/graphics/WavingDots.h"

namespace gp {
namespace {

const Color kAccent = Color::rgb(1, 0.6, 0.1);

std::shared_ptr<TextLayer> line(const std::string& text, const Rect& frame, Color color) {
  auto t = TextLayer::create();
  t->string = text;
  t->font = FontDescriptor::system(12);
  t->foregroundColor = color;
  t->setFrame(frame);
  return t;
}

// A ring panel as the focus ring shows one: the ring's line and glow, its
// opacity breathing, a caption pill on its top edge (casting the shadow of
// all it holds) and a label in the glow by the left edge.
struct RingScene {
  std::shared_ptr<Layer> root = Layer::create();
  std::shared_ptr<ShapeLayer> ring = ShapeLayer::create();
  std::shared_ptr<Layer> pill = Layer::create();
  std::shared_ptr<TextLayer> caption = line("glimmer · fix the parser", Rect::make(22, 3, 160, 16), Color::white(1));
  std::shared_ptr<TextLayer> label = line("waiting", Rect::make(26, 80, 60, 16), Color::white(0.9));

  RingScene() {
    root->setFrame(Rect::make(0, 0, 320, 220));
    ring->setFrame(Rect::make(24, 24, 272, 172));
    ring->path = Path::roundedRect(Rect::make(0, 0, 272, 172), 12);
    ring->fillColor = Color::clear();
    ring->strokeColor = kAccent;
    ring->lineWidth = 3.5;
    ring->shadowColor = kAccent;
    ring->shadowOpacity = 0.9;
    ring->shadowRadius = 10;
    ring->shadowOffset = {0, 0};
    auto breathe = BasicAnimation::fromTo("opacity", 1.0, 0.45, 0.7);
    breathe.autoreverses = true;
    breathe.repeatCount = kRepeatForever;
    ring->addAnimation(breathe, "pulse", 0.01);
    root->addSublayer(ring);

    pill->setFrame(Rect::make(60, 184, 196, 22));
    pill->backgroundColor = Color::white(0.1, 0.62);
    pill->cornerRadius = 11;
    pill->borderWidth = 1.3;
    pill->borderColor = kAccent;
    pill->shadowColor = Color::rgb(0, 0, 0);
    pill->shadowOpacity = 0.45;
    pill->shadowRadius = 6;
    pill->shadowOffset = {0, -2};
    auto mark = Layer::create();
    mark->setFrame(Rect::make(8, 7.5, 7, 7));
    mark->cornerRadius = 3.5;
    mark->backgroundColor = kAccent;
    pill->addSublayer(mark);
    pill->addSublayer(caption);
    // The session's badge, an icon scaled down to its place, on whole
    // pixels and again between them.
    auto icon = std::make_shared<Image>(32, 32);
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) {
        const auto a = uint8_t((x + y) % 7 == 0 ? 0 : 255 - 4 * y);
        icon->setPixel(x, y, Rgba8{uint8_t(a * x / 32), uint8_t(a / 2), uint8_t(a * (31 - y) / 32), a});
      }
    for (Rect frame : {Rect::make(158, 4, 14, 14), Rect::make(176.5, 3.25, 14, 14)}) {
      auto badge = Layer::create();
      badge->setFrame(frame);
      badge->contents = icon;
      pill->addSublayer(badge);
    }
    root->addSublayer(pill);
    root->addSublayer(label);
  }
};

using Display = test::PartialDisplay;

// How far the two pictures lie apart: the pixels that differ, and the
// largest difference of a channel.
struct Unlike {
  int pixels = 0, most = 0;
};

Unlike unlike(const Image& a, const Image& b) {
  Unlike u;
  if (a.width() != b.width() || a.height() != b.height()) return {-1, 255};
  if (std::equal(a.premultiplied(), a.premultiplied() + size_t(a.width()) * size_t(a.height()), b.premultiplied()))
    return u;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const Rgba8 p = a.pixel(x, y), q = b.pixel(x, y);
      const int d = std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b), std::abs(p.a - q.a)});
      if (d > 0) ++u.pixels;
      u.most = std::max(u.most, d);
    }
  return u;
}

struct Change {
  std::string name;
  std::function<void(RingScene&, double t)> apply;
  bool treeChanged;  // not an animation: a whole frame follows
};

// The pill's own layers and its shadow are laid on one another in a kept
// picture before it is laid on the ring: in rounding, a level apart at most.
constexpr int kLevels = 0;

TEST(KeptDrawingTest, FramesMatchAWholeDrawingAfterEveryChange) {
  const FontCatalog fonts = FontCatalog::chooseFrom(FontCatalog::installedFamilies());
  const std::vector<Change> changes = {
      {"caption retitled", [](RingScene& s, double) { s.caption->string = "glimmer · answered"; }, true},
      {"label recoloured", [](RingScene& s, double) { s.label->foregroundColor = Color::rgb(1, 0.3, 0.3); }, true},
      {"pill moved along the edge", [](RingScene& s, double) { s.pill->setFrame(Rect::make(90, 184, 196, 22)); },
       true},
      {"pill's border recoloured", [](RingScene& s, double) { s.pill->borderColor = Color::rgb(0.2, 0.6, 1); },
       true},
      {"the pill starts to slide, its text with it",
       [](RingScene& s, double t) {
         s.pill->addAnimation(BasicAnimation::fromTo("position.x", 158.0, 190.0, 0.5), "slide", t);
       },
       false},
      {"the pill starts to fade",
       [](RingScene& s, double t) { s.pill->addAnimation(BasicAnimation::fromTo("opacity", 1.0, 0.2, 0.6), "fade", t); },
       false},
      {"the ring snaps to a smaller outline",
       [](RingScene& s, double t) {
         s.ring->addAnimation(BasicAnimation::fromTo("path", Path::roundedRect(Rect::make(-8, -8, 288, 188), 14),
                                                     s.ring->path, 0.22),
                              "snap", t);
       },
       false},
      {"the ring stops", [](RingScene& s, double) { s.ring->removeAllAnimations(); }, false},
  };
  for (double scale : {1.0, 2.0})
    for (const Change& change : changes) {
      SCOPED_TRACE(change.name + " at scale " + std::to_string(scale));
      RingScene s;
      Display d{fonts};
      d.canvas = Image(int(320 * scale), int(220 * scale), scale);
      d.whole(*s.root, 0.05);
      double last = d.run(*s.root, 0.1, 0.6);
      Unlike before = unlike(d.canvas, Renderer(fonts).render(*s.root, last, s.root->bounds.size, scale));
      EXPECT_LE(before.most, kLevels) << before.pixels << " pixels differ, before";
      change.apply(s, last);
      if (change.treeChanged) d.whole(*s.root, last);
      last = d.run(*s.root, last + 1.0 / 30, 1.2);
      Unlike after = unlike(d.canvas, Renderer(fonts).render(*s.root, last, s.root->bounds.size, scale));
      EXPECT_LE(after.most, kLevels) << after.pixels << " pixels differ, after";
    }
}

// Three typing dots wave in turn on a card, each fading up as it rises, and
// rest faded in between, drawn again in the parts their neighbours damage:
// a resting dot paints its group from a kept picture. Whatever changes about
// a resting dot, and wherever the dots lie on the pixel grid, the frames
// must stay what a whole drawing is, to the bit.
struct TypingDots {
  std::shared_ptr<Layer> root = Layer::create();
  std::vector<std::shared_ptr<Layer>> dots;

  explicit TypingDots(Point origin) {
    root->setFrame(Rect::make(0, 0, 120, 50));
    root->backgroundColor = Color::white(0.97);
    auto card = Layer::create();
    card->setFrame(Rect::make(6 + origin.x, 8 + origin.y, 100, 32));
    card->backgroundColor = Color::white(1);
    card->cornerRadius = 8;
    card->borderWidth = 1;
    card->borderColor = Color::white(0.8);
    root->addSublayer(card);
    auto typing = Layer::create();
    typing->setFrame(Rect::make(12, 10, 11, 11));
    card->addSublayer(typing);
    dots = testing::addWavingDots(*typing, kAccent);
    // Still text beside the dots, above them in the drawing order.
    card->addSublayer(line("thinking", Rect::make(42, 8, 50, 16), Color::white(0.2)));
  }
};

TEST(KeptDrawingTest, FadingDotsAtRestMatchAWholeDrawing) {
  const FontCatalog fonts = FontCatalog::chooseFrom(FontCatalog::installedFamilies());
  // The last dot rests from about 0.65 s into each wave: the changes start
  // while it does.
  auto animate = [](const char* keyPath, AnimationValue from, AnimationValue to) {
    return [=](TypingDots& s, double t) {
      s.dots.back()->addAnimation(BasicAnimation::fromTo(keyPath, from, to, 0.3), "change", t);
    };
  };
  struct Case {
    std::string name;
    std::function<void(TypingDots&, double t)> apply;
  };
  const std::vector<Case> cases = {
      {"nothing else", [](TypingDots&, double) {}},
      {"a resting dot recolours", animate(keypath::kBackgroundColor, kAccent, Color::rgb(0.2, 0.5, 1))},
      {"a resting dot's glow widens", animate(keypath::kShadowRadius, 2.0, 4.0)},
      {"a resting dot fades alone", animate(keypath::kOpacity, 0.45, 0.2)},
      {"a resting dot steps a pixel aside", animate("position.x", 13.64, 14.64)},
  };
  struct Grid {
    double scale;
    Point origin;
  };
  for (const Grid g : {Grid{1, {0, 0}}, Grid{2, {0, 0}}, Grid{1, {0.3, 0.55}}})
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name + " at scale " + std::to_string(g.scale) + ", origin " + std::to_string(g.origin.x));
      TypingDots s(g.origin);
      Renderer renderer(fonts);
      Image canvas(int(120 * g.scale), int(50 * g.scale), g.scale);
      RenderOptions whole;
      whole.keepTree = true;
      renderer.renderInto(canvas, *s.root, 0, whole);
      // Each frame redraws the dots in two parts that cut the middle one,
      // as a display's damage would, and so rests the still ones in them.
      RenderOptions parts = whole;
      parts.onlyAnimationsChanged = true;
      parts.regions = {Rect::make(0, 0, 25.5 * g.scale, 50 * g.scale),
                       Rect::make(25.5 * g.scale, 0, 30 * g.scale, 50 * g.scale)};
      double t = 0;
      auto run = [&](double to) {
        for (; t + 1.0 / 30 < to;) renderer.renderInto(canvas, *s.root, t += 1.0 / 30, parts);
      };
      run(0.8);
      c.apply(s, t);
      run(2.5);
      // Drawn whole by the same renderer: its blurred masks, found by a
      // shape's place to a sixteenth of a pixel, are the ones the frames used.
      const Unlike u = unlike(canvas, renderer.render(*s.root, t, s.root->bounds.size, g.scale));
      EXPECT_EQ(u.most, 0) << u.pixels << " pixels differ";
    }
}

// A line painted through its kept coverage is the line stroked, to the bit,
// wherever it lies on the pixel grid; a dashed line is left to the caller.
TEST(KeptDrawingTest, AKeptLineIsTheStrokedLine) {
  struct Case {
    std::string name;
    Path path;
    StrokeStyle stroke;
    double scale;
    Point at;  // where the user space begins on the canvas, in points
  };
  StrokeStyle ring;
  ring.lineWidth = 3.5;
  StrokeStyle round = ring;
  round.cap = LineCap::Round;
  round.join = LineJoin::Round;
  Path brackets;
  brackets.moveTo({20, 10}).lineTo({10, 10}).lineTo({10, 20});
  brackets.moveTo({90, 60}).lineTo({100, 60}).lineTo({100, 50});
  const std::vector<Case> cases = {
      {"rounded ring", Path::roundedRect(Rect::make(8, 8, 100, 60), 12), ring, 1, {0, 0}},
      {"rounded ring at scale 2", Path::roundedRect(Rect::make(8, 8, 100, 60), 12), ring, 2, {0, 0}},
      {"between pixels", Path::roundedRect(Rect::make(8, 8, 100, 60), 12), ring, 1, {0.37, 0.5}},
      {"round brackets", brackets, round, 2, {3.25, 1}},
      {"hairline", Path::rect(Rect::make(4, 4, 50, 30)), StrokeStyle{}, 1, {0, 0}},
  };
  const Color color = kAccent.withAlpha(0.7);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ShadowCache cache;
    auto drawn = [&](bool kept) {
      Image image(int(130 * c.scale), int(90 * c.scale), c.scale);
      std::fill_n(image.premultiplied(), size_t(image.width()) * size_t(image.height()), 0xff203040u);
      cairo_surface_t* surface = cairo::wrap(image);
      cairo_t* cr = cairo_create(surface);
      cairo_scale(cr, c.scale, c.scale);
      cairo_translate(cr, c.at.x, c.at.y);
      if (kept) {
        EXPECT_TRUE(cairo::drawKeptStroke(cr, c.path, c.stroke, color, &cache));
      } else {
        cairo::appendPath(cr, c.path);
        cairo::applyStroke(cr, c.stroke);
        cairo::setColor(cr, color);
        cairo_stroke(cr);
      }
      cairo_destroy(cr);
      cairo_surface_flush(surface);
      cairo_surface_destroy(surface);
      return image;
    };
    const Image stroked = drawn(false);
    EXPECT_EQ(unlike(drawn(true), stroked).pixels, 0) << "made";
    EXPECT_EQ(cache.size(), 1u);
    EXPECT_EQ(unlike(drawn(true), stroked).pixels, 0) << "kept";
    EXPECT_EQ(cache.size(), 1u) << "the same line is made once";
  }
  StrokeStyle dashed = ring;
  dashed.dashPattern = {12, 7};
  ShadowCache cache;
  Image image(60, 60, 1);
  cairo_surface_t* surface = cairo::wrap(image);
  cairo_t* cr = cairo_create(surface);
  EXPECT_FALSE(cairo::drawKeptStroke(cr, Path::rect(Rect::make(5, 5, 40, 40)), dashed, color, &cache));
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  EXPECT_EQ(cache.size(), 0u);
}

// Two panes of still tiles; in the left one a box holds a square that
// slides. The frames find what moves by going down only through the layers
// whose subtrees animate: after an animation comes or goes deep in a
// subtree, or the moving subtree is moved, hidden or shown, they must still
// find it (and only it), so the picture stays what a whole drawing is and
// the next frame is asked for exactly while something moves.
struct Panes {
  std::shared_ptr<Layer> root = Layer::create(), left = Layer::create(), right = Layer::create();
  std::shared_ptr<Layer> box = Layer::create(), square = Layer::create(), far = Layer::create();

  static std::shared_ptr<Layer> tile(const Rect& frame, Color c) {
    auto l = Layer::create();
    l->setFrame(frame);
    l->backgroundColor = c;
    return l;
  }
  Panes() {
    root->setFrame(Rect::make(0, 0, 120, 60));
    root->backgroundColor = Color::white(0.95);
    for (auto [pane, x] : {std::pair{left, 4.0}, std::pair{right, 62.0}}) {
      pane->setFrame(Rect::make(x, 4, 54, 52));
      pane->backgroundColor = Color::white(1);
      for (int i = 0; i < 3; ++i) pane->addSublayer(tile(Rect::make(4 + 16 * i, 40, 12, 8), Color::white(0.7)));
      root->addSublayer(pane);
    }
    box->setFrame(Rect::make(4, 4, 46, 30));
    left->insertSublayer(box, 1);
    square->setFrame(Rect::make(2, 8, 10, 10));
    square->backgroundColor = kAccent;
    auto slide = BasicAnimation::fromTo("position.x", 7.0, 39.0, 0.5);
    slide.autoreverses = true;
    slide.repeatCount = kRepeatForever;
    square->addAnimation(slide, "slide", 0.01);
    box->addSublayer(square);
    far->setFrame(Rect::make(30, 20, 8, 8));
    far->backgroundColor = Color::rgb(0.2, 0.5, 1);
    right->sublayers()[2]->addSublayer(far);
  }
};

TEST(KeptDrawingTest, MovingLayersDeepInTheTreeAreFoundAfterEveryChange) {
  const FontCatalog fonts = FontCatalog::chooseFrom(FontCatalog::installedFamilies());
  struct Step {
    std::string name;
    std::function<void(Panes&, double t)> apply;
    bool treeChanged;
    bool animatesAfter;
  };
  const std::vector<Step> steps = {
      {"a second one starts deep in the other pane",
       [](Panes& p, double t) {
         p.far->addAnimation(BasicAnimation::fromTo("position.y", 4.0, -30.0, 0.6), "drop", t);
       },
       false, true},
      {"the square stops", [](Panes& p, double) { p.square->removeAllAnimations(); }, false, false},
      {"the box moved to the other pane", [](Panes& p, double) { p.right->addSublayer(p.box); }, true, true},
      {"the box moved under a still tile, in front of the others",
       [](Panes& p, double) { p.right->sublayers()[0]->insertSublayer(p.box, 0); }, true, true},
      {"the left pane hidden", [](Panes& p, double) { p.left->hidden = true; }, true, false},
      {"the box hidden and shown again",
       [](Panes& p, double) { p.box->hidden = true, p.box->hidden = false; }, true, true},
      {"the square taken out of the tree", [](Panes& p, double) { p.square->removeFromSuperlayer(); }, true, false},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    Panes p;
    Display d{fonts};
    d.canvas = Image(120, 60, 1);
    d.whole(*p.root, 0.05);
    double last = d.run(*p.root, 0.1, 0.3);
    step.apply(p, last);
    if (step.treeChanged) d.whole(*p.root, last);
    last = d.run(*p.root, last + 1.0 / 30, 0.9);
    const Unlike after = unlike(d.canvas, Renderer(fonts).render(*p.root, last, p.root->bounds.size, 1));
    EXPECT_EQ(after.pixels, 0) << "differing by up to " << after.most;
    EXPECT_EQ(nextAnimationFrame(*p.root, last).has_value(), step.animatesAfter);
    EXPECT_EQ(d.damage.animates(), step.animatesAfter);
  }
}

// Dots waving inside a list that clips to its rounded outline, beside a
// chip sliding across its corner and a sonar ring growing, under a still
// divider: every part is drawn through the outline's clip, as the whole
// drawing is (a soft edge under a clip rounds apart from one without), the
// ring's line from its coverage of the frame (or, when it loops on the ticks
// of a rate, from the coverage of the same tick in an earlier pass), and the
// frames stay what a whole drawing is, to the bit.
TEST(KeptDrawingTest, MovingLayersInARoundedClipMatchAWholeDrawing) {
  const FontCatalog fonts = FontCatalog::chooseFrom(FontCatalog::installedFamilies());
  for (auto [scale, sonarRate] : {std::pair{1.0, 0.0}, {2.0, 0.0}, {1.0, 20.0}, {2.0, 20.0}}) {
    SCOPED_TRACE("scale " + std::to_string(scale) + ", sonar at " + std::to_string(sonarRate));
    auto root = Layer::create();
    root->setFrame(Rect::make(0, 0, 120, 60));
    root->backgroundColor = Color::white(0.97);
    auto list = Layer::create();
    list->setFrame(Rect::make(4.3, 6.6, 110, 46));
    list->backgroundColor = Color::white(1);
    list->cornerRadius = 5;
    list->masksToBounds = true;
    root->addSublayer(list);
    auto typing = Layer::create();
    typing->setFrame(Rect::make(20, 16, 11, 11));
    list->addSublayer(typing);
    testing::addWavingDots(*typing, kAccent);
    auto chip = Layer::create();
    chip->setFrame(Rect::make(-6, 30, 14, 10));
    chip->backgroundColor = Color::rgb(0.2, 0.5, 1);
    chip->cornerRadius = 3;
    chip->addAnimation(BasicAnimation::fromTo("position.x", -2.0, 118.0, 1.5), "slide", 0);
    list->addSublayer(chip);
    // A sonar ring that grows and fades, its line kept for a frame's parts.
    auto sonar = ShapeLayer::create();
    sonar->setFrame(Rect::make(70, 18, 10, 10));
    sonar->path = Path::ellipse(Rect::make(0, 0, 10, 10));
    sonar->fillColor = Color::clear();
    sonar->strokeColor = kAccent;
    sonar->lineWidth = 1.2;
    AnimationGroup grow;
    grow.add(BasicAnimation::fromTo(keypath::kTransformScale, 1.0, 2.6, 0.9))
        .add(BasicAnimation::fromTo(keypath::kOpacity, 0.55, 0.0, 0.9));
    grow.duration = 1.0;
    grow.repeatCount = kRepeatForever;
    grow.framesPerSecond = sonarRate;
    sonar->addAnimation(grow, "sonar", 0);
    list->addSublayer(sonar);
    // A still divider across them, drawn again in every part.
    auto divider = ShapeLayer::create();
    divider->setFrame(Rect::make(0, 0, 110, 46));
    divider->path = Path().moveTo({6, 23.5}).lineTo({104, 23.5});
    divider->fillColor = Color::clear();
    divider->strokeColor = Color::white(0.3, 0.6);
    divider->lineWidth = 1;
    list->addSublayer(divider);
    Display d{fonts};
    d.canvas = Image(int(120 * scale), int(60 * scale), scale);
    d.whole(*root, 0);
    double last = d.run(*root, 1.0 / 30, 1.3);
    Unlike u = unlike(d.canvas, d.renderer.render(*root, last, root->bounds.size, scale));
    EXPECT_EQ(u.most, 0) << u.pixels << " pixels differ";
    // Frames whose two parts cut the ring: its line is painted in both from
    // its coverage of the frame.
    RenderOptions halves;
    halves.keepTree = halves.onlyAnimationsChanged = true;
    halves.regions = {Rect::make(0, 0, 75 * scale, 60 * scale), Rect::make(75 * scale, 0, 45 * scale, 60 * scale)};
    for (int frame = 0; frame < 6; ++frame) d.renderer.renderInto(d.canvas, *root, last += 1.0 / 30, halves);
    u = unlike(d.canvas, d.renderer.render(*root, last, root->bounds.size, scale));
    EXPECT_EQ(u.most, 0) << u.pixels << " pixels differ, the ring cut in two";
  }
}

// A glow whose radius animates (a pulsing dot) is blurred by three boxes
// whose widths step with the radius: the frames whose radius makes the same
// boxes find one mask, and paint what blurring anew would.
TEST(KeptDrawingTest, AGlowFindsTheMaskOfTheSameBoxes) {
  struct Case {
    std::string name;
    double first, second;  // glow radii, in points
    double scale;
    size_t masks;
  };
  const std::vector<Case> cases = {
      {"radii a hair apart", 6.1, 6.12, 1, 1},
      {"radii a step apart", 6.1, 9.0, 1, 2},
      {"a wide glow, blurred smaller, a hair apart", 12.1, 12.14, 2, 1},
  };
  const Path disc = Path::ellipse(Rect::make(10, 10, 12, 12));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto glow = [&](double radius, ShadowCache* cache) {
      Image image(int(40 * c.scale), int(40 * c.scale), c.scale);
      cairo_surface_t* surface = cairo::wrap(image);
      cairo_t* cr = cairo_create(surface);
      cairo_scale(cr, c.scale, c.scale);
      cairo::drawPathShadow(cr, disc, FillRule::NonZero, kAccent, radius, {0, 0}, cache);
      cairo_destroy(cr);
      cairo_surface_flush(surface);
      cairo_surface_destroy(surface);
      return image;
    };
    ShadowCache cache;
    glow(c.first, &cache);
    const Image kept = glow(c.second, &cache);
    EXPECT_EQ(cache.size(), c.masks);
    EXPECT_EQ(unlike(kept, glow(c.second, nullptr)).pixels, 0);
  }
}

// A fading dot's group is drawn on a picture at its place rounded to a step
// between pixels, kept by its look and that place: any dot of that look
// whose place rounds the same, whatever whole pixels lie between, paints
// from it, and what it paints is what drawing the group there gives, a look
// that changes at each frame included.
struct FadingDot {
  std::shared_ptr<Layer> layer = Layer::create();
  render::Node node;

  // A gloss over the dot, as a status dot carries; hidden while the dot is flat.
  enum class Gloss { none, hidden, shown };

  FadingDot(const FontCatalog& fonts, Color color, double glow = 2, Gloss gloss = Gloss::none) {
    layer->setFrame(Rect::make(0, 0, 6.38, 6.38));
    layer->cornerRadius = 3.19;
    layer->backgroundColor = color;
    layer->shadowColor = color;
    layer->shadowOffset = {0, 0};
    layer->shadowOpacity = 1;
    layer->shadowRadius = glow;
    layer->opacity = 0.45;
    layer->addAnimation(BasicAnimation::fromTo(keypath::kOpacity, 0.45, 0.9, 10), "fade", 0);
    if (gloss != Gloss::none) {
      auto shine = GradientLayer::create();
      shine->setFrame(layer->bounds);
      shine->colors = {Color::white(1, 0.55), Color::clear()};
      shine->hidden = gloss == Gloss::hidden;
      layer->addSublayer(shine);
    }
    node = render::build(*layer, 0.5, fonts);
  }

  // Paints the dot with its local origin at `at` (points) on a canvas of its
  // own, counting the groups drawn; with `glow`, its shadow is in the group.
  Image paint(Point at, double scale, ShadowCache* pictures, int* drawn, bool glow = true) const {
    Image image(int(30 * scale), int(24 * scale), scale);
    cairo_surface_t* surface = cairo::wrap(image);
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, scale, scale);
    cairo_translate(cr, at.x, at.y);
    const bool painted = render::KeptPicture::paintFaded(
        cr, node,
        [&](cairo_t* pc) {
          ++*drawn;
          if (glow) render::drawShadow(pc, node, pictures);
          render::drawBackground(pc, *node.layer);
        },
        pictures);
    EXPECT_TRUE(painted);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    cairo_surface_destroy(surface);
    return image;
  }
};

TEST(KeptDrawingTest, FadingPicturesAreKeptByLookAndPlaceBetweenPixels) {
  const FontCatalog fonts = FontCatalog::chooseFrom(FontCatalog::installedFamilies());
  const Color other = Color::rgb(0.2, 0.5, 1);
  struct Case {
    std::string name;
    double scale;
    Point first, second;  // where each dot is painted
    Color secondColor;
    int drawn;  // groups drawn for both
    FadingDot::Gloss secondGloss = FadingDot::Gloss::none;
  };
  const std::vector<Case> cases = {
      {"whole pixels apart", 1, {3.3, 4.55}, {10.3, 7.55}, kAccent, 1},
      {"within one step between pixels", 1, {3.3, 4.55}, {3.31, 4.56}, kAccent, 1},
      {"a step apart", 1, {3.3, 4.55}, {3.3, 4.62}, kAccent, 2},
      {"whole pixels apart at scale 2", 2, {3.3, 4.55}, {8.3, 4.05}, kAccent, 1},
      {"of another colour", 1, {3.3, 4.55}, {10.3, 7.55}, other, 2},
      {"with a hidden gloss", 1, {3.3, 4.55}, {10.3, 7.55}, kAccent, 1, FadingDot::Gloss::hidden},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FadingDot first(fonts, kAccent), second(fonts, c.secondColor, 2, c.secondGloss);
    ShadowCache pictures;
    int drawn = 0;
    first.paint(c.first, c.scale, &pictures, &drawn);
    const Image shared = second.paint(c.second, c.scale, &pictures, &drawn);
    EXPECT_EQ(drawn, c.drawn);
    // The same dot drawn by a renderer that never saw the first one.
    FadingDot alone(fonts, c.secondColor, 2, c.secondGloss);
    ShadowCache fresh;
    int drawnAlone = 0;
    const Image own = alone.paint(c.second, c.scale, &fresh, &drawnAlone);
    EXPECT_EQ(drawnAlone, 1);
    EXPECT_EQ(unlike(shared, own).pixels, 0);
    EXPECT_GT(testing::countAll(own, [](Rgba8 p) { return p.a > 0; }), 20) << "the dot shows";
  }

  // A gloss that shows is drawn over the dot: no picture of the dot alone serves.
  EXPECT_FALSE(render::KeptPicture::fades(FadingDot(fonts, kAccent, 2, FadingDot::Gloss::shown).node));

  // Dots whose glow widens in step (every group's pulsing dot) draw each
  // frame's group once: the second paints from the picture of the first.
  // The looks no frame comes back to go at the cache's next rounds.
  const auto widen = BasicAnimation::fromTo(keypath::kShadowRadius, 2.0, 6.0, 1);
  FadingDot dot(fonts, kAccent), twin(fonts, kAccent);
  dot.layer->addAnimation(widen, "widen", 0);
  twin.layer->addAnimation(widen, "widen", 0);
  ShadowCache pictures;
  int drawn = 0;
  for (int frame = 0; frame < 6; ++frame) {
    SCOPED_TRACE("frame " + std::to_string(frame));
    const double t = 0.1 + frame * 0.1;
    FadingDot alone(fonts, kAccent);
    alone.layer->addAnimation(widen, "widen", 0);
    alone.node = render::build(*alone.layer, t, fonts);
    int drawnAlone = 0;
    ShadowCache fresh;
    const Image own = alone.paint({4.3, 5.7}, 1, &fresh, &drawnAlone, false);
    for (FadingDot* d : {&dot, &twin}) {
      render::refresh(d->node, t, fonts);
      EXPECT_EQ(unlike(d->paint({4.3, 5.7}, 1, &pictures, &drawn, false), own).pixels, 0);
    }
  }
  EXPECT_EQ(drawn, 6) << "one group a frame for both dots";
  pictures.dropUnusedSinceLastCall();
  pictures.dropUnusedSinceLastCall();
  EXPECT_EQ(pictures.size(), 0u);
}

// A paused dot's bars breathe: a shape layer that fades draws its path as a
// group for its opacity alone, so it is painted from a picture kept by its
// look (path and fill included) and place between pixels, as a fading dot is.
TEST(KeptDrawingTest, AFadingShapeIsKeptByItsPathAndFill) {
  const FontCatalog fonts = FontCatalog::chooseFrom(FontCatalog::installedFamilies());
  auto bars = [&](double gap, Color fill) {
    auto shape = ShapeLayer::create();
    shape->setFrame(Rect::make(0, 0, 10, 10));
    shape->path = Path().addRoundedRect(Rect::make(2, 2.7, 2.5, 4.6), 1).addRoundedRect(Rect::make(5.5 + gap, 2.7, 2.5, 4.6), 1);
    shape->fillColor = fill;
    shape->opacity = 0.7;
    shape->addAnimation(BasicAnimation::fromTo(keypath::kOpacity, 1.0, 0.66, 10), "breathe", 0);
    return shape;
  };
  auto paint = [&](const Layer& layer, Point at, ShadowCache* pictures, int* drawn) {
    const render::Node node = render::build(layer, 1, fonts);
    EXPECT_TRUE(render::KeptPicture::fades(node));
    Image image(30, 24, 1);
    cairo_surface_t* surface = cairo::wrap(image);
    cairo_t* cr = cairo_create(surface);
    cairo_translate(cr, at.x, at.y);
    EXPECT_TRUE(render::KeptPicture::paintFaded(
        cr, node,
        [&](cairo_t* pc) {
          ++*drawn;
          render::drawOwnContent(pc, node, pictures);
        },
        pictures));
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    cairo_surface_destroy(surface);
    return image;
  };
  struct Case {
    const char* name;
    double gap;
    Color fill;
    int drawn;  // groups drawn for both
  } cases[] = {
      {"the same bars whole pixels apart", 0, Color::white(1), 1},
      {"bars further apart", 0.5, Color::white(1), 2},
      {"bars of another fill", 0, Color::rgb(1, 0.6, 0.1), 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ShadowCache pictures;
    int drawn = 0;
    paint(*bars(0, Color::white(1)), {3.3, 4.55}, &pictures, &drawn);
    const auto second = bars(c.gap, c.fill);
    const Image shared = paint(*second, {10.3, 7.55}, &pictures, &drawn);
    EXPECT_EQ(drawn, c.drawn);
    ShadowCache fresh;
    int drawnAlone = 0;
    const Image own = paint(*second, {10.3, 7.55}, &fresh, &drawnAlone);
    EXPECT_EQ(unlike(shared, own).pixels, 0);
    EXPECT_GT(testing::countAll(own, [](Rgba8 p) { return p.a > 0; }), 20) << "the bars show";
  }
}

}  // namespace
}  // namespace gp
