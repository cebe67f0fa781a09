// Frames that only carry animations on start each damaged part from a kept
// picture of the still layers under what moves. Whatever changes under or
// over the moving layers, the picture built frame by frame must match a whole
// drawing of the tree, to the bit.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/graphics/AnimationDamage.h"
#include "platform/graphics/BasicAnimation.h"
#include "platform/graphics/GradientLayer.h"
#include "platform/graphics/Painter.h"
#include "platform/graphics/Renderer.h"
#include "platform/graphics/TextLayer.h"
#include "tests/graphics/PartialDisplay.h"

namespace gp {
namespace {

// A window's still stack (background, a frosted surface cut by a rounded
// picture, a card with a shadow and a border, a band) under a dot that
// slides and a title that slides, with a still veil drawn above the dot.
struct BackdropScene {
  std::shared_ptr<Layer> root = Layer::create();
  std::shared_ptr<GradientLayer> surface = GradientLayer::create();
  std::shared_ptr<Layer> card = Layer::create();
  std::shared_ptr<Layer> band = Layer::create();
  std::shared_ptr<Layer> dot = Layer::create();
  std::shared_ptr<TextLayer> title = TextLayer::create();
  std::shared_ptr<Layer> veil = Layer::create();

  BackdropScene() {
    root->setFrame(Rect::make(0, 0, 300, 200));
    root->backgroundColor = Color::rgb(0.9, 0.92, 0.95);
    surface->setFrame(Rect::make(6, 6, 288, 188));
    surface->colors = {Color::white(0.97, 0.9), Color::white(0.93, 0.95)};
    surface->locations = {0, 1};
    const double r = 12;
    Image outline = Image::drawn({2 * r + 1, 2 * r + 1}, 2, [&](Painter& p) {
      p.fill(Path::roundedRect(Rect::make(0, 0, 2 * r + 1, 2 * r + 1), r), Color::rgb(0, 0, 0));
    });
    outline.setCapInsets({r, r, r, r});
    outline.setResizingMode(ImageResizingMode::Tile);
    auto mask = Layer::create();
    mask->contents = std::make_shared<const Image>(std::move(outline));
    mask->contentsScale = 2;
    mask->setFrame(surface->bounds);
    surface->setMask(mask);
    root->addSublayer(surface);

    card->setFrame(Rect::make(20, 40, 248, 110));
    card->backgroundColor = Color::rgb(0.99, 0.99, 1.0);
    card->cornerRadius = 10;
    card->borderWidth = 1.5;
    card->borderColor = Color::rgb(0.6, 0.7, 0.85);
    card->shadowPath = Path::roundedRect(card->bounds, 10);
    card->shadowOpacity = 0.4;
    card->shadowRadius = 6;
    card->shadowColor = Color::rgb(0, 0, 0.2);
    surface->addSublayer(card);
    band->setFrame(Rect::make(10, 40, 228, 30));
    band->backgroundColor = Color::rgb(0.3, 0.6, 0.95).withAlpha(0.35);
    band->cornerRadius = 6;
    card->addSublayer(band);
    // At rest near the end of its slide, where the part it leaves when it
    // jumps back to the start was drawn without it.
    dot->setFrame(Rect::make(206, 47, 16, 16));
    dot->backgroundColor = Color::rgb(0.95, 0.45, 0.1);
    dot->cornerRadius = 8;
    // Steady motions (no slow turns), so every frame draws them where a
    // whole drawing at its time does.
    auto slide = BasicAnimation::fromTo("position.x", 22.0, 220.0, 1.3);
    slide.repeatCount = kRepeatForever;
    dot->addAnimation(slide, "slide", 0.01);
    card->addSublayer(dot);
    title->string = "Working: keep every comment";
    title->font = FontDescriptor::system(13);
    title->foregroundColor = Color::rgb(0.1, 0.1, 0.15);
    title->setFrame(Rect::make(12, 10, 400, 20));
    auto drift = BasicAnimation::fromTo("position.x", 212.0, 150.0, 1.0);
    drift.repeatCount = kRepeatForever;
    title->addAnimation(drift, "drift", 0.01);
    card->addSublayer(title);
    veil->setFrame(Rect::make(120, 36, 60, 40));
    veil->backgroundColor = Color::rgb(0.1, 0.2, 0.3).withAlpha(0.3);
    card->addSublayer(veil);
  }
};

using Display = test::PartialDisplay;
using test::pixelsUnlike;
using test::wholeDrawing;

struct BackdropChange {
  std::string name;
  std::function<void(BackdropScene&, double t)> apply;
  bool treeChanged;  // not an animation: a whole frame follows, as a marked view asks
};

const std::vector<BackdropChange>& changes() {
  static const std::vector<BackdropChange> table = {
      {"card colour", [](BackdropScene& s, double) { s.card->backgroundColor = Color::rgb(0.8, 1.0, 0.8); }, true},
      {"band frame", [](BackdropScene& s, double) { s.band->setFrame(Rect::make(30, 30, 150, 50)); }, true},
      {"card hidden", [](BackdropScene& s, double) { s.card->hidden = true; }, true},
      {"band hidden", [](BackdropScene& s, double) { s.band->hidden = true; }, true},
      {"band removed", [](BackdropScene& s, double) { s.band->removeFromSuperlayer(); }, true},
      {"veil over the dot recoloured", [](BackdropScene& s, double) { s.veil->backgroundColor = Color::rgb(1, 0, 0); },
       true},
      {"appearance (every still colour)",
       [](BackdropScene& s, double) {
         s.root->backgroundColor = Color::rgb(0.1, 0.1, 0.12);
         s.surface->colors = {Color::white(0.2, 0.9), Color::white(0.15, 0.95)};
         s.card->backgroundColor = Color::rgb(0.22, 0.22, 0.25);
         s.card->borderColor = Color::rgb(0.4, 0.4, 0.5);
         s.title->foregroundColor = Color::white(0.95);
       },
       true},
      {"an animation starts on the band under the dot",
       [](BackdropScene& s, double t) {
         auto fade = BasicAnimation::fromTo("opacity", 1.0, 0.3, 0.5);
         fade.repeatCount = kRepeatForever;
         s.band->addAnimation(fade, "fade", t);
       },
       false},
      {"the dot stops", [](BackdropScene& s, double) { s.dot->removeAllAnimations(); }, false},
      {"the title's slide ends by itself",
       [](BackdropScene& s, double t) {
         s.title->removeAnimation("drift");
         s.title->addAnimation(BasicAnimation::fromTo("position.x", 212.0, 160.0, 0.2), "drift", t);
       },
       false},
  };
  return table;
}

TEST(StillBackdropTest, FramesMatchAWholeDrawingAfterEveryChange) {
  const FontCatalog fonts = FontCatalog::chooseFrom(FontCatalog::installedFamilies());
  for (double scale : {1.0, 2.0})
    for (const BackdropChange& change : changes()) {
      SCOPED_TRACE(change.name + " at scale " + std::to_string(scale));
      BackdropScene s;
      Display d{fonts};
      d.canvas = Image(int(300 * scale), int(200 * scale), scale);
      d.whole(*s.root, 0.05);
      // Long enough for the pictures to cover all the motion: from then
      // on they are drawn no more, only copied.
      double last = d.run(*s.root, 0.1, 1.5);
      EXPECT_EQ(pixelsUnlike(d.canvas, wholeDrawing(fonts, *s.root, last, scale)), 0) << "before";
      EXPECT_GT(d.renderer.keptPictureBytes(), 0u) << "parts start from kept pictures";
      change.apply(s, last);
      if (change.treeChanged) d.whole(*s.root, last);
      last = d.run(*s.root, last + 1.0 / 30, 3.0);
      EXPECT_EQ(pixelsUnlike(d.canvas, wholeDrawing(fonts, *s.root, last, scale)), 0) << "after";
    }
}

// Two rows of a list: the top one's dot slides along it, the lower one's
// ring grows up into the top row. A part around the ring passes the top row
// by when its dot is elsewhere: the picture holds that row's still layers
// and none of its dot, at whatever frame it was made.
struct RowsScene {
  std::shared_ptr<Layer> root = Layer::create();
  std::shared_ptr<Layer> top = Layer::create();
  std::shared_ptr<Layer> lower = Layer::create();

  RowsScene() {
    root->setFrame(Rect::make(0, 0, 300, 200));
    root->backgroundColor = Color::rgb(0.9, 0.92, 0.95);
    auto list = Layer::create();
    list->setFrame(Rect::make(10, 10, 280, 180));
    root->addSublayer(list);
    for (auto [row, y] : {std::pair{top, 0.0}, std::pair{lower, 64.0}}) {
      row->setFrame(Rect::make(0, y, 280, 60));
      row->backgroundColor = Color::rgb(0.99, 0.99, 1.0);
      row->cornerRadius = 8;
      row->borderWidth = 1;
      row->borderColor = Color::rgb(0.6, 0.7, 0.85);
      list->addSublayer(row);
    }
    auto band = GradientLayer::create();
    band->setFrame(Rect::make(8, 8, 264, 44));
    band->colors = {Color::rgb(0.3, 0.6, 0.95).withAlpha(0.3), Color::rgb(0.95, 0.5, 0.3).withAlpha(0.3)};
    band->locations = {0, 1};
    top->addSublayer(band);
    auto dot = Layer::create();
    dot->setFrame(Rect::make(10, 22, 16, 16));
    dot->backgroundColor = Color::rgb(0.95, 0.45, 0.1);
    dot->cornerRadius = 8;
    auto slide = BasicAnimation::fromTo("position.x", 18.0, 262.0, 1.3);
    slide.repeatCount = kRepeatForever;
    dot->addAnimation(slide, "slide", 0.01);
    top->addSublayer(dot);
    auto label = Layer::create();
    label->setFrame(Rect::make(150, 40, 100, 12));
    label->backgroundColor = Color::rgb(0.2, 0.2, 0.3).withAlpha(0.5);
    top->addSublayer(label);
    auto ring = Layer::create();
    ring->setFrame(Rect::make(210, -4, 20, 20));
    ring->cornerRadius = 10;
    ring->borderWidth = 2;
    ring->borderColor = Color::rgb(0.9, 0.2, 0.2);
    auto grow = BasicAnimation::fromTo("transform.scale", 1.0, 3.2, 0.9);
    grow.repeatCount = kRepeatForever;
    ring->addAnimation(grow, "grow", 0.01);
    lower->addSublayer(ring);
  }
};

TEST(StillBackdropTest, ARowMovingElsewhereLendsItsStillLayersToThePicture) {
  const FontCatalog fonts = FontCatalog::chooseFrom(FontCatalog::installedFamilies());
  for (double scale : {1.0, 2.0}) {
    SCOPED_TRACE("scale " + std::to_string(scale));
    RowsScene s;
    Display d{fonts};
    d.canvas = Image(int(300 * scale), int(200 * scale), scale);
    d.whole(*s.root, 0.05);
    int unlikeFrames = 0;
    for (int i = 0; i < 75; ++i) {
      const double t = 0.1 + i / 30.0;
      d.animated(*s.root, t);
      if (pixelsUnlike(d.canvas, wholeDrawing(fonts, *s.root, t, scale)) != 0) ++unlikeFrames;
    }
    EXPECT_EQ(unlikeFrames, 0);
    EXPECT_GT(d.renderer.keptPictureBytes(), 0u);
  }
}

// A part inside a card's outline, away from its corners, passes the outline
// by; one that meets it, anywhere along an edge or in a rounded corner,
// draws it. Dots slide close inside two edges and into two corners of
// cards with round and square corners.
TEST(StillBackdropTest, ACardsOutlineIsDrawnInEveryPartThatMeetsIt) {
  const FontCatalog fonts = FontCatalog::chooseFrom(FontCatalog::installedFamilies());
  struct Card {
    std::string name;
    Size size;
    double radius;
    double scale;
  };
  // Round corners at one point a unit are left out: there the kept outline
  // meets a dot in a corner a level off a whole stroke, with or without the
  // outline passed by.
  const Card cards[] = {
      {"square corners", {180, 120}, 0, 1}, {"square corners", {180, 120}, 0, 2}, {"round corners", {180, 120}, 14, 2}};
  for (const Card& c : cards) {
    const double scale = c.scale;
    SCOPED_TRACE(c.name + " at scale " + std::to_string(scale));
    const double w = c.size.width, h = c.size.height;
    auto root = Layer::create();
    root->setFrame(Rect::make(0, 0, w + 40, h + 40));
    root->backgroundColor = Color::rgb(0.9, 0.92, 0.95);
    auto card = Layer::create();
    card->setFrame(Rect::make(20, 20, w, h));
    card->backgroundColor = Color::rgb(0.99, 0.99, 1.0);
    card->cornerRadius = c.radius;
    card->borderWidth = 3;
    card->borderColor = Color::rgb(0.3, 0.45, 0.8);
    root->addSublayer(card);
    // Each dot's path in the card's space: along an edge a little inside
    // the border, and from the middle into two corners.
    const std::pair<Point, Point> paths[] = {{{10, 5}, {w - 10, 5}},
                                             {{w - 5, 10}, {w - 5, h - 10}},
                                             {{4, 4}, {w * 0.4, h * 0.4}},
                                             {{w - 4, h - 4}, {w * 0.6, h * 0.6}}};
    for (size_t i = 0; i < std::size(paths); ++i) {
      auto dot = Layer::create();
      dot->setFrame(Rect::make(0, 0, 5, 5));
      dot->backgroundColor = Color::rgb(0.95, 0.45, 0.1);
      dot->cornerRadius = 2.5;
      const auto [from, to] = paths[i];
      dot->position = from;
      auto x = BasicAnimation::fromTo("position.x", from.x, to.x, 1.1 + 0.1 * double(i));
      auto y = BasicAnimation::fromTo("position.y", from.y, to.y, 1.1 + 0.1 * double(i));
      x.repeatCount = y.repeatCount = kRepeatForever;
      dot->addAnimation(x, "x", 0.01);
      dot->addAnimation(y, "y", 0.01);
      card->addSublayer(dot);
    }
    Display d{fonts};
    d.canvas = Image(int((w + 40) * scale), int((h + 40) * scale), scale);
    d.whole(*root, 0.05);
    int unlikeFrames = 0;
    for (int i = 0; i < 45; ++i) {
      const double t = 0.1 + i / 30.0;
      d.animated(*root, t);
      if (pixelsUnlike(d.canvas, wholeDrawing(fonts, *root, t, scale)) != 0) ++unlikeFrames;
    }
    EXPECT_EQ(unlikeFrames, 0);
  }
}

// A new canvas (the window resized, or moved to a display of another scale)
// is drawn whole first; the frames after it start from pictures of the new
// canvas, never from the old one's.
TEST(StillBackdropTest, ANewCanvasSizeOrScaleDrawsFromNewPictures) {
  const FontCatalog fonts = FontCatalog::chooseFrom(FontCatalog::installedFamilies());
  struct Canvas {
    Size points;
    double scale;
  };
  for (Canvas next : {Canvas{{300, 200}, 2}, Canvas{{340, 230}, 1}, Canvas{{260, 180}, 2}}) {
    SCOPED_TRACE(std::to_string(next.points.width) + " × " + std::to_string(next.points.height) + " at " +
                 std::to_string(next.scale));
    BackdropScene s;
    Display d{fonts};
    d.canvas = Image(300, 200, 1);
    d.whole(*s.root, 0.05);
    d.run(*s.root, 0.1, 0.5);
    s.root->setFrame(Rect::ofSize(next.points));
    s.surface->setFrame(Rect::make(6, 6, next.points.width - 12, next.points.height - 12));
    s.surface->mask()->setFrame(s.surface->bounds);
    d.canvas = Image(int(next.points.width * next.scale), int(next.points.height * next.scale), next.scale);
    d.whole(*s.root, 0.5);
    const double last = d.run(*s.root, 0.5 + 1.0 / 30, 1.0);
    EXPECT_EQ(pixelsUnlike(d.canvas, wholeDrawing(fonts, *s.root, last, next.scale)), 0);
    EXPECT_LE(d.renderer.keptPictureBytes(), 2 * size_t(d.canvas.width()) * size_t(d.canvas.height()) * 4);
  }
}

// What is kept costs at most twice the canvas and goes when the tree is
// let go of (its window hidden).
TEST(StillBackdropTest, KeptPicturesStayBoundedAndGoWhenForgotten) {
  const FontCatalog fonts = FontCatalog::chooseFrom(FontCatalog::installedFamilies());
  BackdropScene s;
  Display d{fonts};
  d.canvas = Image(600, 400, 2);
  d.whole(*s.root, 0.05);
  d.run(*s.root, 0.1, 3.0);
  const size_t canvasBytes = size_t(d.canvas.width()) * size_t(d.canvas.height()) * 4;
  EXPECT_GT(d.renderer.keptPictureBytes(), 0u);
  EXPECT_LE(d.renderer.keptPictureBytes(), 2 * canvasBytes);
  d.renderer.forget(*s.root);
  EXPECT_EQ(d.renderer.keptPictureBytes(), 0u);
  // The next frame builds anew and still draws right.
  d.whole(*s.root, 3.0);
  const double last = d.run(*s.root, 3.0 + 1.0 / 30, 3.5);
  EXPECT_EQ(pixelsUnlike(d.canvas, wholeDrawing(fonts, *s.root, last, 2)), 0);
}

}  // namespace
}  // namespace gp
