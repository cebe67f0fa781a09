// Small layers whose animations loop on the ticks of their rate (a dot that
// beats, a pupil that darts, an eye's outline as the eye blinks) show the
// same few looks at the same places between pixels pass after pass: their
// bodies are painted from pictures kept by look and place, drawn once per
// tick of the loop, over their kept shadows. Frame after frame, part by part, the canvas
// must stay what a whole drawing by a renderer that kept nothing gives, and
// a change of look must never be served an earlier look's picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/graphics/AnimationGroup.h"
#include "platform/graphics/AnimationKeyPaths.h"
#include "platform/graphics/KeyframeAnimation.h"
#include "platform/graphics/Renderer.h"
#include "platform/graphics/ShapeLayer.h"
#include "platform/graphics/cairo/CairoSupport.h"
#include "platform/graphics/cairo/KeptPicture.h"
#include "platform/graphics/cairo/RenderTree.h"
#include "platform/graphics/cairo/ShadowCache.h"
#include "tests/graphics/PartialDisplay.h"
#include "tests/graphics/PixelProbe.h"

namespace gp {
namespace {

const Color kLoopAccent = Color::rgb(0.95, 0.45, 0.2);
const Color kLoopOther = Color::rgb(0.2, 0.5, 1);

KeyframeAnimation loopKeyframes(const std::string& path, std::vector<double> values, std::vector<double> times) {
  KeyframeAnimation a{path};
  for (double v : values) a.values.emplace_back(v);
  a.keyTimes = std::move(times);
  return a;
}

template <typename A>
A loopingOnTicks(A a, double duration, double framesPerSecond) {
  a.duration = duration;
  a.repeatCount = kRepeatForever;
  a.beginTime = 0.2;
  a.framesPerSecond = framesPerSecond;
  return a;
}

// A card with a holder at a place between pixels; the case puts its
// looping layer in the holder and names the layer whose colour changes.
struct LoopScene {
  std::shared_ptr<Layer> root = Layer::create();
  std::shared_ptr<Layer> holder = Layer::create();
  std::shared_ptr<Layer> looper;    // the layer that loops, or holds the one that does
  std::shared_ptr<Layer> coloured;  // the layer drawn from pictures
  double cycle = 0;                 // seconds a pass of the loop lasts
  Size size{40, 30};
};

// A needs dot's beat: its scale and glow swell twice, then rest.
LoopScene loopBeatingDot() {
  LoopScene s;
  auto core = Layer::create();
  core->setFrame(Rect::make(0, 0, 14, 14));
  core->cornerRadius = 7;
  core->cornerCurve = CornerCurve::Continuous;
  core->backgroundColor = kLoopAccent;
  core->shadowColor = kLoopAccent;
  core->shadowOffset = {0, 0};
  core->shadowOpacity = 1;
  core->shadowRadius = 4;
  core->shadowPath = Path::ellipse(core->bounds);
  const std::vector<double> times{0, 0.09, 0.18, 0.27, 0.38, 1};
  AnimationGroup beat;
  beat.add(loopKeyframes(keypath::kTransformScale, {1, 1.28, 1, 1.2, 1, 1}, times))
      .add(loopKeyframes(keypath::kShadowRadius, {4, 9, 4, 7.5, 4, 4}, times));
  core->addAnimation(loopingOnTicks(beat, 1.8, 20), "beat", 0);
  s.holder->addSublayer(core);
  s.looper = s.coloured = core;
  s.cycle = 1.8;
  return s;
}

// A watching eye's pupil darting from side to side.
LoopScene loopDartingPupil() {
  LoopScene s;
  auto pupil = Layer::create();
  pupil->setFrame(Rect::make(7 - 4.48, 7 - 4.48, 8.96, 8.96));
  pupil->cornerRadius = 4.48;
  pupil->backgroundColor = kLoopAccent;
  KeyframeAnimation dart = loopKeyframes(keypath::kPositionX, {7, 12.4, 12.4, 1.6, 1.6, 7}, {0, 0.18, 0.4, 0.58, 0.8, 1});
  dart.calculationMode = CalculationMode::Cubic;
  pupil->addAnimation(loopingOnTicks(dart, 2.4, 20), "dart", 0);
  s.holder->addSublayer(pupil);
  s.looper = s.coloured = pupil;
  s.cycle = 2.4;
  return s;
}

// An eye's outline, a still shape filled and stroked, as the eye blinks.
LoopScene loopBlinkingOutline() {
  LoopScene s;
  auto eye = Layer::create();
  eye->setFrame(Rect::make(0, 0, 14, 14));
  auto outline = ShapeLayer::create();
  outline->setFrame(Rect::make(0, 0, 14, 14));
  outline->path = Path().moveTo({-5.88, 7}).quadTo({7, 18.48}, {19.88, 7}).quadTo({7, -4.48}, {-5.88, 7});
  outline->fillColor = Color::white(1, 0.92);
  outline->strokeColor = kLoopAccent;
  outline->lineWidth = 1.3;
  outline->lineJoin = LineJoin::Round;
  eye->addSublayer(outline);
  eye->addAnimation(loopingOnTicks(loopKeyframes(keypath::kTransformScaleY, {1, 1, 0.08, 1, 1}, {0, 0.5, 0.6, 0.7, 1}), 1.6, 30),
                    "blink", 0);
  s.holder->addSublayer(eye);
  s.looper = eye;
  s.coloured = outline;
  s.cycle = 1.6;
  return s;
}

void placeLoopScene(LoopScene& s) {
  s.root->setFrame(Rect::ofSize(s.size));
  s.root->backgroundColor = Color::white(0.96);
  s.holder->setFrame(Rect::make(12.3, 8.55, 14, 14));
  s.root->addSublayer(s.holder);
}

void recolourLoop(Layer& l, Color c) {
  if (l.kind() == LayerKind::Shape) {
    static_cast<ShapeLayer&>(l).strokeColor = c;
  } else {
    // A glow's colour only where there is a glow: the background's alone
    // must tell the looks apart.
    l.backgroundColor = c;
    if (l.shadowOpacity > 0) l.shadowColor = c;
  }
}

// The node of `layer` in the tree built of `root`, or null.
const render::Node* loopNodeOf(const render::Node& n, const Layer* layer) {
  if (n.model.get() == layer) return &n;
  for (const render::Node& c : n.children)
    if (const render::Node* found = loopNodeOf(c, layer)) return found;
  return nullptr;
}

int loopPixelsApart(const Image& a, const Image& b) {
  if (a.width() != b.width() || a.height() != b.height()) return -1;
  int apart = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) apart += !(a.pixel(x, y) == b.pixel(x, y));
  return apart;
}

TEST(LoopingPicturesTest, FramesFromKeptPicturesMatchAWholeDrawingOverTwoPasses) {
  const FontCatalog fonts = FontCatalog::chooseFrom(FontCatalog::installedFamilies());
  struct Case {
    const char* name;
    std::function<LoopScene()> make;
  } cases[] = {{"a dot that beats", loopBeatingDot}, {"a pupil that darts", loopDartingPupil},
               {"an outline that blinks", loopBlinkingOutline}};
  for (const Case& c : cases) {
    for (double scale : {1.0, 2.0}) {
      SCOPED_TRACE(std::string(c.name) + " at scale " + std::to_string(int(scale)));
      LoopScene s = c.make();
      placeLoopScene(s);
      // The layer is one that paints from pictures, its own loop or its holder's.
      const render::Node tree = render::build(*s.root, 0.5, fonts);
      const render::Node* node = loopNodeOf(tree, s.coloured.get());
      ASSERT_NE(node, nullptr);
      EXPECT_TRUE(render::KeptPicture::loops(*node, render::loopsOnTicks(*s.looper)));

      test::PartialDisplay d{fonts};
      d.canvas = Image(int(s.size.width * scale), int(s.size.height * scale), scale);
      auto matches = [&](double t) {
        const Image whole = Renderer(fonts).render(*s.root, t, s.size, scale);
        return loopPixelsApart(d.canvas, whole);
      };
      double t = 0.5;
      d.whole(*s.root, t);
      EXPECT_EQ(matches(t), 0);
      // Two passes of the loop, frame by frame at the display's 60 Hz
      // ticks: the second is painted from the pictures of the first.
      int frames = 0, apart = 0;
      for (int i = 1; i <= int(2 * s.cycle * 60); ++i) {
        t = 0.5 + i / 60.0;
        // A frame the damage passes by (nothing moved by half a pixel)
        // leaves the canvas as it was.
        d.animated(*s.root, t);
        if (d.damage.rects().empty()) continue;
        const int off = matches(t);
        if (off) ++apart, ADD_FAILURE() << "frame at " << t << ": " << off << " pixels apart";
        if (apart > 3) break;
        ++frames;
      }
      EXPECT_GE(frames, 10);
      EXPECT_GT(testing::countAll(d.canvas, [](Rgba8 p) { return p.r > 200 && p.b < 120; }), 4) << "it shows";

      // Another colour is a tree change: a whole frame follows, then frames
      // that only animate, at the very ticks and places whose pictures of
      // the first colour are kept.
      recolourLoop(*s.coloured, kLoopOther);
      d.whole(*s.root, t);
      EXPECT_EQ(matches(t), 0) << "after the change of colour";
      for (int i = 1; i <= int(s.cycle * 60); ++i) {
        t += 1 / 60.0;
        d.animated(*s.root, t);
        if (d.damage.rects().empty()) continue;
        if (const int off = matches(t)) {
          ADD_FAILURE() << "frame at " << t << " after the change of colour: " << off << " pixels apart";
          break;
        }
      }
      EXPECT_EQ(testing::countAll(d.canvas, [](Rgba8 p) { return p.r > 200 && p.b < 120; }), 0)
          << "nothing of the first colour is left";
    }
  }
}

// What the renderer does for each such layer, counted: a pass of the loop
// draws a picture for each tick it shows; the next pass draws none, and the
// pictures of the ticks no frame shows any more go at the cache's rounds.
TEST(LoopingPicturesTest, ThePassAfterTheFirstDrawsNothingAndAChangeOfLookDrawsAnew) {
  const FontCatalog fonts = FontCatalog::chooseFrom(FontCatalog::installedFamilies());
  LoopScene s = loopDartingPupil();
  ShadowCache pictures;
  int drawn = 0;
  auto paint = [&](const render::Node& node, ShadowCache& cache) {
    Image image(60, 40, 2);
    cairo_surface_t* surface = cairo::wrap(image);
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, 2, 2);
    cairo_translate(cr, 10.3, 6.55);
    cairo::transformBy(cr, node.layer->transformToSuperlayer());
    EXPECT_TRUE(render::KeptPicture::paintLooping(
        cr, node, [&](cairo_t* pc) { render::drawShadow(pc, node, &cache); },
        [&](cairo_t* pc) {
          ++drawn;
          render::drawBackground(pc, *node.layer);
        },
        &cache));
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    cairo_surface_destroy(surface);
    return image;
  };
  render::Node node = render::build(*s.looper, 0.5, fonts);
  ASSERT_TRUE(render::KeptPicture::loops(node, false));
  int drawnInPass[2] = {0, 0};
  for (int pass = 0; pass < 2; ++pass) {
    const int before = drawn;
    for (int i = 0; i < int(s.cycle * 60); ++i) {
      const double t = 0.5 + pass * s.cycle + i / 60.0;
      render::refresh(node, t, fonts);
      (void)paint(node, pictures);
    }
    drawnInPass[pass] = drawn - before;
  }
  EXPECT_GT(drawnInPass[0], 10) << "a picture for each place the pupil shows";
  EXPECT_EQ(drawnInPass[1], 0) << "the second pass finds them all";

  // Another colour at a tick whose picture of the first is kept: drawn anew,
  // as a renderer that kept nothing draws it.
  recolourLoop(*s.looper, kLoopOther);
  const double t = 0.5 + 2 * s.cycle + 0.3;
  render::Node recoloured = render::build(*s.looper, t, fonts);
  const int before = drawn;
  const Image shown = paint(recoloured, pictures);
  EXPECT_EQ(drawn, before + 1);
  ShadowCache fresh;
  EXPECT_EQ(loopPixelsApart(shown, paint(render::build(*s.looper, t, fonts), fresh)), 0);
  EXPECT_GT(testing::countAll(shown, [](Rgba8 p) { return p.b > 200 && p.a > 200; }), 20) << "the new colour shows";

  // Memory stays bounded: what no frame uses goes with the cache's rounds.
  pictures.dropUnusedSinceLastCall();
  pictures.dropUnusedSinceLastCall();
  EXPECT_EQ(pictures.size(), 0u);
}

}  // namespace
}  // namespace gp
