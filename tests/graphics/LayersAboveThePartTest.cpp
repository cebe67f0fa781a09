// A part of a frame that starts from a kept picture draws what moves there
// and what lies above it. Which layers above the way down to the moving one
// may show in a picture's pixels is noted once per picture; a part draws
// only those. Whatever lies above (still or moving, reaching the part by its
// body or only by its glow, sorted anew as its z position moves, under a
// rounded card's cut or a container's), every frame must match a whole
// drawing to the bit.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/graphics/BasicAnimation.h"
#include "platform/graphics/Renderer.h"
#include "tests/graphics/PartialDisplay.h"

namespace gp {
namespace {

// A list of three rounded rows on a window; the first row holds a dot that
// slides along it inside a plain container, and a still label at its far
// end. Each case adds what lies above the dot.
struct AboveScene {
  std::shared_ptr<Layer> root = Layer::create();
  std::shared_ptr<Layer> list = Layer::create();
  std::vector<std::shared_ptr<Layer>> rows;
  std::shared_ptr<Layer> holder = Layer::create();  // draws nothing itself
  std::shared_ptr<Layer> dot = Layer::create();

  AboveScene() {
    root->setFrame(Rect::make(0, 0, 300, 200));
    root->backgroundColor = Color::rgb(0.9, 0.92, 0.95);
    list->setFrame(Rect::make(10, 10, 280, 180));
    root->addSublayer(list);
    for (int i = 0; i < 3; ++i) {
      auto row = Layer::create();
      row->setFrame(Rect::make(0, i * 58.0, 280, 54));
      row->backgroundColor = Color::rgb(0.99, 0.99, 1.0);
      row->cornerRadius = 10;
      row->borderWidth = 1;
      row->borderColor = Color::rgb(0.6, 0.7, 0.85);
      list->addSublayer(row);
      rows.push_back(row);
    }
    holder->setFrame(Rect::make(0, 0, 280, 54));
    rows[0]->addSublayer(holder);
    dot->setFrame(Rect::make(4, 20, 14, 14));
    dot->backgroundColor = Color::rgb(0.95, 0.45, 0.1);
    dot->cornerRadius = 7;
    // Steady motion, so every frame draws it where a whole drawing does.
    auto slide = BasicAnimation::fromTo("position.x", 4.0, 272.0, 1.2);
    slide.repeatCount = kRepeatForever;
    dot->addAnimation(slide, "slide", 0.01);
    holder->addSublayer(dot);
    auto label = Layer::create();
    label->setFrame(Rect::make(230, 4, 40, 10));
    label->backgroundColor = Color::rgb(0.2, 0.2, 0.3).withAlpha(0.5);
    holder->addSublayer(label);
  }
};

struct AboveCase {
  std::string name;
  std::function<void(AboveScene&)> add;
};

// The first row masks to its rounded bounds; the dot slides low along it,
// from the row's left end to `end` (its middle's place).
std::function<void(AboveScene&)> slideUnderTheRowsCut(double end) {
  return [end](AboveScene& s) {
    s.rows[0]->masksToBounds = true;
    s.dot->setFrame(Rect::make(4, 36, 14, 14));
    s.dot->removeAnimation("slide");
    auto slide = BasicAnimation::fromTo("position.x", 4.0, end, 1.2);
    slide.repeatCount = kRepeatForever;
    s.dot->addAnimation(slide, "slide", 0.01);
  };
}

const std::vector<AboveCase>& aboveCases() {
  static const std::vector<AboveCase> table = {
      {"nothing above", [](AboveScene&) {}},
      {"a still veil over the dot's way",
       [](AboveScene& s) {
         auto veil = Layer::create();
         veil->setFrame(Rect::make(100, 16, 60, 24));
         veil->backgroundColor = Color::rgb(0.1, 0.2, 0.3).withAlpha(0.35);
         s.holder->addSublayer(veil);
       }},
      {"a still layer whose glow alone reaches the dot",
       [](AboveScene& s) {
         auto lamp = Layer::create();
         lamp->setFrame(Rect::make(120, 42, 30, 6));
         lamp->backgroundColor = Color::rgb(0.3, 0.5, 0.9);
         lamp->shadowOpacity = 0.9;
         lamp->shadowRadius = 8;
         lamp->shadowOffset = {0, -10};
         lamp->shadowColor = Color::rgb(0.9, 0.1, 0.1);
         s.holder->addSublayer(lamp);
       }},
      {"a later row's ring grows over the dot",
       [](AboveScene& s) {
         auto ring = Layer::create();
         ring->setFrame(Rect::make(150, -12, 20, 20));
         ring->cornerRadius = 10;
         ring->borderWidth = 2;
         ring->borderColor = Color::rgb(0.9, 0.2, 0.2);
         auto grow = BasicAnimation::fromTo("transform.scale", 1.0, 3.0, 0.9);
         grow.repeatCount = kRepeatForever;
         ring->addAnimation(grow, "grow", 0.01);
         s.rows[1]->addSublayer(ring);
       }},
      {"a square shows up over a dot that only pulses, unseen when its part's picture was made",
       [](AboveScene& s) {
         // Both within the middle of the picture's tiles at either scale,
         // so the picture made for the dot alone serves the two together.
         s.dot->removeAnimation("slide");
         s.dot->setFrame(Rect::make(87, 15, 14, 14));
         auto pulse = BasicAnimation::fromTo("opacity", 1.0, 0.5, 0.4);
         pulse.repeatCount = kRepeatForever;
         pulse.autoreverses = true;
         s.dot->addAnimation(pulse, "pulse", 0.01);
         auto square = Layer::create();
         square->setFrame(Rect::make(89, 17, 10, 10));
         square->backgroundColor = Color::rgb(0.2, 0.3, 0.9);
         square->opacity = 0;
         auto show = BasicAnimation::fromTo("opacity", 0.0, 1.0, 0.6);
         show.beginTime = 0.6;
         square->addAnimation(show, "show", 0.01);
         s.holder->addSublayer(square);
       }},
      {"a band over the list rises above and sinks below the rows",
       [](AboveScene& s) {
         auto band = Layer::create();
         band->setFrame(Rect::make(60, 14, 160, 80));
         band->backgroundColor = Color::rgb(0.2, 0.7, 0.4).withAlpha(0.4);
         auto z = BasicAnimation::fromTo("zPosition", -1.0, 1.0, 0.5);
         z.repeatCount = kRepeatForever;
         z.autoreverses = true;
         band->addAnimation(z, "z", 0.01);
         s.list->addSublayer(band);
       }},
      {"a veil over the dot passes a still label in drawing order and back",
       [](AboveScene& s) {
         // The label (the holder's last child, far from the dot) lies
         // between the veil's two depths: the two swap places.
         s.holder->sublayers().back()->zPosition = 1;
         auto veil = Layer::create();
         veil->setFrame(Rect::make(60, 10, 120, 34));
         veil->backgroundColor = Color::rgb(0.5, 0.1, 0.6).withAlpha(0.3);
         auto z = BasicAnimation::fromTo("zPosition", 0.5, 1.5, 0.3);
         z.repeatCount = kRepeatForever;
         z.autoreverses = true;
         veil->addAnimation(z, "z", 0.01);
         s.holder->addSublayer(veil);
       }},
      // Through both rounded corners, within the row's ends.
      {"the first row cuts the dot at its rounded ends", slideUnderTheRowsCut(262)},
      // Its part then ends inside the row's rounded end, where the row's
      // outline, drawn over the dot, bends across the part's side.
      {"the first row cuts the dot as it slides past its rounded end", slideUnderTheRowsCut(272)},
      {"a still header over the list, drawn after it",
       [](AboveScene& s) {
         auto header = Layer::create();
         header->setFrame(Rect::make(0, 30, 300, 12));
         header->backgroundColor = Color::rgb(0.95, 0.8, 0.3).withAlpha(0.6);
         header->borderWidth = 1;
         header->borderColor = Color::rgb(0.5, 0.4, 0.1);
         s.root->addSublayer(header);
       }},
  };
  return table;
}

TEST(LayersAboveThePartTest, FramesMatchAWholeDrawingWhateverLiesAbove) {
  const FontCatalog fonts = FontCatalog::chooseFrom(FontCatalog::installedFamilies());
  for (double scale : {1.0, 2.0})
    for (const AboveCase& c : aboveCases()) {
      SCOPED_TRACE(c.name + " at scale " + std::to_string(scale));
      AboveScene s;
      c.add(s);
      test::PartialDisplay d{fonts};
      d.canvas = Image(int(300 * scale), int(200 * scale), scale);
      d.whole(*s.root, 0.05);
      // Past a whole pass of every motion: later frames draw from pictures
      // made at earlier ones.
      int unlikeFrames = 0;
      for (int i = 0; i < 60; ++i) {
        const double t = 0.1 + i / 30.0;
        d.animated(*s.root, t);
        if (test::pixelsUnlike(d.canvas, test::wholeDrawing(fonts, *s.root, t, scale)) != 0) ++unlikeFrames;
      }
      EXPECT_EQ(unlikeFrames, 0);
      EXPECT_GT(d.renderer.keptPictureBytes(), 0u) << "parts start from kept pictures";
    }
}

}  // namespace
}  // namespace gp
