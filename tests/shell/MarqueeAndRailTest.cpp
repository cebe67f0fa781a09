// The two animated parts of a session row, read from the layer tree: the
// step line's marquee (distance, speed, loop, when it runs) and the accent
// rail's growth (height, duration, pacing).
#include <gtest/gtest.h>

#include "app/shell/MarqueeLabel.h"
#include "app/shell/RailGrip.h"
#include "platform/graphics/AnimationKeyPaths.h"
#include "platform/graphics/BasicAnimation.h"
#include "tests/widgets/WidgetFixture.h"

namespace gp {
namespace {

using test::layerNamed;

class MarqueeAndRailTest : public test::WidgetFixture {
 protected:
  // A marquee showing `text`, `short_` points narrower than the text.
  std::shared_ptr<MarqueeLabel> marquee(const std::string& text, double short_) {
    auto m = std::make_shared<MarqueeLabel>(ctx);
    m->setAttributedText(AttributedString(text, TextStyle{FontDescriptor::system(11)}));
    width_ = std::make_shared<Label>();
    width_->setAttributedText(m->attributedText());
    textWidth = width_->intrinsicContentSize().width;
    show(m, Size{textWidth - short_, 16});
    return m;
  }
  const BasicAnimation* slide(const View& m, const char* layer) {
    return dynamic_cast<const BasicAnimation*>(layerNamed(m, layer)->animation(MarqueeLabel::kAnimationKey));
  }
  double textWidth = 0;

 private:
  std::shared_ptr<Label> width_;
};

TEST_F(MarqueeAndRailTest, AnOverflowingStepScrollsItsWidthAndGapAt42PointsASecond) {
  auto m = marquee("Editing app/shell/SessionListView.cpp and its tests", 50);
  EXPECT_EQ(slide(*m, "marqueeText"), nullptr);  // at rest until hovered
  m->setHovered(true);
  settle();
  const double d = textWidth + 44;
  for (const char* layer : {"marqueeText", "marqueeCopy"}) {
    const BasicAnimation* a = slide(*m, layer);
    ASSERT_NE(a, nullptr) << layer;
    EXPECT_EQ(a->keyPath, keypath::kTransformTranslationX);
    EXPECT_EQ(a->from, AnimationValue(0.0));
    EXPECT_EQ(a->to, AnimationValue(-d));
    EXPECT_NEAR(a->duration, d / 42, 1e-9);
    EXPECT_EQ(a->repeatCount, kRepeatForever);
    EXPECT_EQ(a->timingFunction, TimingFunction::linear());
  }
  EXPECT_FALSE(layerNamed(*m, "marqueeCopy")->hidden);
  // The copy starts exactly one loop's distance after the text.
  EXPECT_NEAR(layerNamed(*m, "marqueeCopy")->frame().minX() - layerNamed(*m, "marqueeText")->frame().minX(), d,
              1e-9);
  m->setHovered(false);
  settle();
  EXPECT_EQ(slide(*m, "marqueeText"), nullptr);
  EXPECT_EQ(slide(*m, "marqueeCopy"), nullptr);
  EXPECT_TRUE(layerNamed(*m, "marqueeCopy")->hidden);
}

TEST_F(MarqueeAndRailTest, OnlyAnOverflowOfMoreThanAPointScrolls) {
  for (const auto& [short_, scrolls] : std::vector<std::pair<double, bool>>{{1.0, false}, {0.5, false}, {1.5, true}}) {
    auto m = marquee("Running ctest", short_);
    m->setHovered(true);
    settle();
    EXPECT_EQ(slide(*m, "marqueeText") != nullptr, scrolls) << short_;
  }
}

TEST_F(MarqueeAndRailTest, TheSameTextKeepsTheLoopAndANewTextStartsItOver) {
  auto m = marquee("Searching for callers of reload in the shell", 40);
  m->setHovered(true);
  settle();
  const double began = slide(*m, "marqueeText")->beginTime;
  advance(2);
  m->setAttributedText(m->attributedText());
  settle();
  EXPECT_EQ(slide(*m, "marqueeText")->beginTime, began);
  m->setAttributedText(AttributedString("Searching for callers of refresh in the shell",
                                        TextStyle{FontDescriptor::system(11)}));
  settle();
  ASSERT_NE(slide(*m, "marqueeText"), nullptr);
  EXPECT_NEAR(slide(*m, "marqueeText")->beginTime, began + 2, 1e-9);
  // Growing wide enough stops it.
  m->setFrameSize({textWidth + 100, 16});
  settle();
  EXPECT_EQ(slide(*m, "marqueeText"), nullptr);
}

TEST_F(MarqueeAndRailTest, TheRailGrowsBy35PercentBothWaysIn014SecondsEasingOut) {
  auto rail = std::make_shared<RailGrip>(ctx);
  show(rail, Size{14, 26});
  auto bar = layerNamed(*rail, "bar");
  EXPECT_DOUBLE_EQ(bar->bounds.size.height, 18);
  EXPECT_DOUBLE_EQ(bar->bounds.size.width, 3);
  rail->setHovered(true, true);
  settle();
  EXPECT_NEAR(bar->bounds.size.height, 24.3, 1e-9);
  EXPECT_NEAR(bar->frame().minY(), 13 - 12.15, 1e-9);  // 3.15 below the resting bar, and above
  EXPECT_DOUBLE_EQ(bar->bounds.size.width, 3);
  const Animation* grow = bar->animation(keypath::kBounds);
  ASSERT_NE(grow, nullptr);
  EXPECT_DOUBLE_EQ(grow->duration, RailGrip::kDuration);
  EXPECT_EQ(grow->timingFunction, TimingFunction::easeOut());
  advance(0.07);  // half way it is between the two heights
  const auto mid = bar->presentationValue(keypath::kBounds, ctx.mediaNow());
  ASSERT_TRUE(mid);
  const double h = std::get<Rect>(*mid).size.height;
  EXPECT_GT(h, 18);
  EXPECT_LT(h, 24.3);
  // Not cumulative; resting again at once without animation.
  rail->setHovered(true, false);
  rail->setHovered(true, false);
  settle();
  EXPECT_NEAR(bar->bounds.size.height, 24.3, 1e-9);
  rail->setHovered(false, false);
  settle();
  EXPECT_DOUBLE_EQ(bar->bounds.size.height, 18);
  EXPECT_EQ(bar->animation(keypath::kBounds), nullptr);
  // The open hand covers the whole grip, not just the bar.
  rail->discardCursorRects();
  rail->resetCursorRects();
  ASSERT_EQ(rail->cursorRects().size(), 1u);
  EXPECT_EQ(rail->cursorRects()[0].rect, Rect::make(0, 0, 14, 26));
  EXPECT_EQ(rail->cursorRects()[0].cursor, CursorKind::OpenHand);
}

}  // namespace
}  // namespace gp
