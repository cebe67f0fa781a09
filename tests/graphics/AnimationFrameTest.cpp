#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/graphics/AnimationDamage.h"
#include "platform/graphics/BasicAnimation.h"
#include "platform/graphics/Renderer.h"
#include "platform/graphics/TextLayer.h"

namespace gp {
namespace {

// A list of ten rows, each a plate with a title, on a 300 × 400 point
// window: only the first row works (its dot pulses, its title slides).
struct RowList {
  std::shared_ptr<Layer> root = Layer::create();
  std::vector<std::shared_ptr<Layer>> rows;
  std::vector<std::shared_ptr<TextLayer>> titles;

  RowList() {
    root->setFrame(Rect::make(0, 0, 300, 400));
    root->backgroundColor = Color::white(1);
    for (int i = 0; i < 10; ++i) {
      auto row = Layer::create();
      row->setFrame(Rect::make(10, 360 - 40.0 * i, 280, 36));
      row->backgroundColor = Color::rgb(0.93, 0.94, 0.96);
      row->cornerRadius = 8;
      row->masksToBounds = true;
      auto title = TextLayer::create();
      title->string = "Session " + std::to_string(i) + ": refactor the parser and keep every comment";
      title->font = FontDescriptor::system(13);
      title->setFrame(Rect::make(30, 8, 600, 20));
      row->addSublayer(title);
      root->addSublayer(row);
      rows.push_back(row);
      titles.push_back(title);
    }
    auto dot = Layer::create();
    dot->setFrame(Rect::make(8, 12, 12, 12));
    dot->backgroundColor = Color::rgb(0.2, 0.5, 0.9);
    auto pulse = BasicAnimation::fromTo("opacity", 0.2, 1.0, 0.8);
    pulse.autoreverses = true;
    pulse.repeatCount = kRepeatForever;
    dot->addAnimation(pulse, "pulse", 0.01);
    rows[0]->addSublayer(dot);
    auto slide = BasicAnimation::fromTo("position.x", 330.0, 250.0, 4);
    slide.repeatCount = kRepeatForever;
    titles[0]->addAnimation(slide, "slide", 0.01);
  }
};

// A frame that only carries animations on draws from the tree kept since
// the last whole frame: it lays out no text (the sliding title keeps its
// layout) and does not even look at the rows where nothing animates, so a
// row changed behind its back (a new string, a new sublayer) stays as it
// was drawn until a whole frame. The damage is the working row's part.
TEST(AnimationFrameTest, AFrameOfOneWorkingRowLooksAtNoOtherRow) {
  const FontCatalog fonts = FontCatalog::chooseFrom(FontCatalog::installedFamilies());
  Renderer renderer(fonts);
  RowList list;
  AnimationDamage damage;
  Image canvas(300, 400, 1);
  RenderOptions whole;
  whole.keepTree = true;
  damage.update(*list.root, 0.1, canvas, false, fonts);
  renderer.renderInto(canvas, *list.root, 0.1, whole);
  const uint64_t laidOut = fonts.textsLaidOut();
  EXPECT_GE(laidOut, 10u);

  list.titles[5]->string = "Changed behind the renderer's back";
  list.rows[5]->addSublayer(Layer::create());
  const Rect workingRow = Rect::make(10, 4, 280, 36);  // rows from the top
  for (double t = 0.2; t < 1.5; t += 1.0 / 30) {
    Rect changed = damage.update(*list.root, t, canvas, false, fonts);
    EXPECT_EQ(changed.intersection(workingRow), changed) << "at " << t;
    RenderOptions frame;
    frame.keepTree = frame.onlyAnimationsChanged = true;
    frame.regions = damage.rects();
    renderer.renderInto(canvas, *list.root, t, frame);
  }
  EXPECT_EQ(fonts.textsLaidOut(), laidOut);

  // A whole frame builds the tree anew: the changed row's title is laid out.
  renderer.renderInto(canvas, *list.root, 1.5, whole);
  EXPECT_EQ(fonts.textsLaidOut(), laidOut + 1);
}

}  // namespace
}  // namespace gp
