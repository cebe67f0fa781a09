// A few pixel probes on rendered widgets, and the themed surfaces.
#include <gtest/gtest.h>

#include "app/settings/Status.h"
#include "app/widgets/CapsuleLabel.h"
#include "app/widgets/GlassCard.h"
#include "app/widgets/GroupCard.h"
#include "app/widgets/Surfaces.h"
#include "WidgetFixture.h"

namespace gp {
namespace {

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
    cap->configure("needs", text);
    cap->setFrameSize(cap->intrinsicContentSize());
    Image img = cap->snapshot(loop.now(), 2);
    const Color fill = Status::fill("needs", settings).light;
    const Rgba8 fill8{static_cast<uint8_t>(fill.r * 255), static_cast<uint8_t>(fill.g * 255),
                      static_cast<uint8_t>(fill.b * 255), 255};
    EXPECT_GT(inkPixels(img, fill8), 20) << text;
    EXPECT_GT(cap->intrinsicContentSize().width, 30) << text;
  }
}

TEST_F(RenderProbesTest, Surfaces) {
  RoundedMask mask = roundedMask(10);
  EXPECT_EQ(mask.image->size(), (Size{21, 21}));
  EXPECT_EQ(mask.capInsets, (EdgeInsets{10, 10, 10, 10}));
  EXPECT_EQ(mask.image->pixel(21, 21).a, 255);  // the middle is covered
  EXPECT_EQ(mask.image->pixel(0, 0).a, 0);      // a corner is not

  auto glass = surfacePane(settings, VisualEffectMaterial::Popover, 12);
  ASSERT_TRUE(std::dynamic_pointer_cast<VisualEffectView>(glass));
  EXPECT_EQ(std::dynamic_pointer_cast<VisualEffectView>(glass)->blendingMode(), VisualEffectBlending::WithinWindow);
  EXPECT_EQ(std::dynamic_pointer_cast<VisualEffectView>(glass)->state(), VisualEffectState::Active);
  EXPECT_TRUE(glass->layer()->masksToBounds);
  EXPECT_EQ(glass->layer()->cornerRadius, 12);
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
