// A few pixel probes on rendered widgets, and the themed surfaces.
#include <gtest/gtest.h>

#include "app/settings/Status.h"
#include "app/widgets/CapsuleLabel.h"
#include "app/widgets/GlassCard.h"
#include "app/widgets/GroupCard.h"
#include "app/widgets/Surfaces.h"
#include "app/widgets/UsageMetricsView.h"
#include "app/widgets/UsageText.h"
#include "WidgetFixture.h"

namespace gp {
namespace {

using St = SessionStatus;

using test::texts;

class RenderProbesTest : public test::WidgetFixture {
 protected:
  // Pixels whose colour differs clearly from the capsule's fill.
  static int inkPixels(const Image& img, Rgba8 fill) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x) {
        Rgba8 p = img.pixel(x, y);
        if (p.a > 200 && std::abs(p.r - fill.r) + std::abs(p.g - fill.g) + std::abs(p.b - fill.b) > 120) ++n;
      }
    return n;
  }
};

TEST_F(RenderProbesTest, CardCornersAreTransparentAndTheCentreIsFilled) {
  // The default theme casts no shadow, so the corner outside the rounding is empty.
  for (bool group : {false, true}) {
    std::shared_ptr<View> card;
    if (group) card = std::make_shared<GroupCard>(ctx);
    else card = std::make_shared<GlassCard>(ctx);
    card->setFrameSize({120, 60});
    card->setAppearance(Appearance::Dark);
    Image img = card->snapshot(loop.now(), 2);
    EXPECT_EQ(img.pixel(0, 0).a, 0) << group;
    EXPECT_EQ(img.pixel(1, img.height() - 2).a, 0) << group;
    EXPECT_EQ(img.pixel(img.width() - 1, 0).a, 0) << group;
    // The dark card fill is white at 6 %.
    EXPECT_NEAR(img.pixel(120, 60).a, 0.06 * 255, 2) << group;
  }
  // A clay card is opaque in the middle; its corner shows at most the soft
  // shadow, never the fill.
  settings.applyTheme("clay");
  auto clay = std::make_shared<GlassCard>(ctx);
  clay->setFrameSize({120, 60});
  Image img = clay->snapshot(loop.now(), 2);
  const Color fill = settings.currentTheme().palette.cardFill.light;
  EXPECT_EQ(img.pixel(120, 60).a, 255);
  EXPECT_NEAR(img.pixel(120, 60).r, fill.r * 255, 2);
  EXPECT_LT(img.pixel(0, img.height() - 1).a, 128);
}

TEST_F(RenderProbesTest, ChineseAndEnglishLabelsLeaveInk) {
  for (const char* text : {"确认", "Needs Attention"}) {
    auto cap = std::make_shared<CapsuleLabel>(ctx);
    cap->configure(St::needs, text);
    cap->setFrameSize(cap->intrinsicContentSize());
    Image img = cap->snapshot(loop.now(), 2);
    const Color fill = Status::fill(St::needs, settings).light;
    const Rgba8 fill8{static_cast<uint8_t>(fill.r * 255), static_cast<uint8_t>(fill.g * 255),
                      static_cast<uint8_t>(fill.b * 255), 255};
    EXPECT_GT(inkPixels(img, fill8), 20) << text;
    EXPECT_GT(cap->intrinsicContentSize().width, 30) << text;
  }
}

TEST_F(RenderProbesTest, UsageColumnsHoldWhateverTheWorkTime) {
  // The tokens start at the 42-point tab stop, the capsule at 96 and the
  // chip at 144 in every row: a work time that reads "1.0h" once pushed
  // them to about 85 and 124 (the blank after the stopwatch glyph took the
  // emoji face's width).
  const Color orange = settings.currentTheme().palette.claudeOrange.light;
  const Color green = settings.currentTheme().palette.usageGreen.light;
  auto near = [](Rgba8 p, Color c) {
    return p.a > 120 && std::abs(p.r - c.r * 255) + std::abs(p.g - c.g * 255) + std::abs(p.b - c.b * 255) < 90;
  };
  // The first column, in points, where a pixel of colour `c` shows.
  auto firstColumn = [&](const Image& img, Color c, double from) {
    for (int x = static_cast<int>(from * 2); x < img.width(); ++x)
      for (int y = 0; y < img.height(); ++y)
        if (near(img.pixel(x, y), c)) return x / 2.0;
    return -1.0;
  };
  struct Row { std::int64_t workSec; const char* reads; };
  const Row rows[] = {{59, "59s"}, {300, "5m"}, {3599, "59m"}, {3725, "1.0h"}, {45'000, "12.5h"}, {359'000, "99.7h"}};
  for (const Row& r : rows) {
    auto m = std::make_shared<UsageMetricsView>(ctx);
    m->configure(UsageText::usageText(settings, r.workSec, 182'000), 37, "Opus");
    m->setFrameSize(m->intrinsicContentSize());
    Image img = m->snapshot(loop.now(), 2);
    ASSERT_TRUE(texts(*m->layer()).at(0).find(r.reads) != std::string::npos) << r.reads;
    const double tokens = firstColumn(img, orange, 20);
    EXPECT_GE(tokens, 42) << r.reads;
    EXPECT_LT(tokens, 44) << r.reads;  // the diamond's ink starts just after the stop
    // The capsule's green text sits in its wash from 96 on; nothing green before it after the time.
    EXPECT_GE(firstColumn(img, green, 60), 96) << r.reads;
    EXPECT_LT(firstColumn(img, green, 60), 104) << r.reads;
    EXPECT_EQ(m->pctChipView()->frame().minX(), 96) << r.reads;
    EXPECT_EQ(m->modelChipView()->frame().minX(), 144) << r.reads;
  }
}

TEST_F(RenderProbesTest, Surfaces) {
  auto mask = roundedMask(10);
  EXPECT_EQ(mask->size(), (Size{21, 21}));
  EXPECT_EQ(mask->capInsets(), (EdgeInsets{10, 10, 10, 10}));
  EXPECT_EQ(mask->resizingMode(), ImageResizingMode::Tile);
  EXPECT_EQ(mask->pixel(21, 21).a, 255);  // the middle is covered
  EXPECT_EQ(mask->pixel(0, 0).a, 0);      // a corner is not

  auto glass = surfacePane(settings, VisualEffectMaterial::Popover, 12);
  auto* frosted = dynamic_cast<VisualEffectView*>(glass.get());
  ASSERT_TRUE(frosted);
  EXPECT_EQ(frosted->blendingMode(), VisualEffectBlending::WithinWindow);
  EXPECT_EQ(frosted->state(), VisualEffectState::Active);
  EXPECT_TRUE(glass->layer()->masksToBounds);
  EXPECT_EQ(glass->layer()->cornerRadius, 12);
  ASSERT_TRUE(frosted->maskImage());
  EXPECT_EQ(frosted->maskImage()->capInsets(), (EdgeInsets{12, 12, 12, 12}));
  // Stretched over a wide pane, the mask keeps corners of radius 12.
  glass->setFrameSize({200, 60});
  Image img = glass->snapshot(loop.now(), 2);
  EXPECT_EQ(img.pixel(1, 1).a, 0);
  EXPECT_GT(img.pixel(8, 8).a, 150);     // 4 points in: inside a radius-12 corner
  EXPECT_GT(img.pixel(200, 60).a, 150);  // the middle
  EXPECT_FALSE(dynamic_cast<VisualEffectView*>(surfacePane(settings, VisualEffectMaterial::Popover, 0).get())
                   ->maskImage());

  settings.applyTheme("clay");
  auto clay = surfacePane(settings, VisualEffectMaterial::Popover, 0);
  EXPECT_FALSE(std::dynamic_pointer_cast<VisualEffectView>(clay));
  EXPECT_EQ(clay->layer()->backgroundColor, Color::clear());

  OpaquePane pane(settings, 22);
  EXPECT_TRUE(pane.layer()->masksToBounds);
  EXPECT_EQ(pane.layer()->backgroundColor, settings.currentTheme().palette.baseFill.light);
  pane.setAppearance(Appearance::Dark);
  EXPECT_EQ(pane.layer()->backgroundColor, settings.currentTheme().palette.baseFill.dark);
}

}  // namespace
}  // namespace gp
