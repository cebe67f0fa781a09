// The crisp text layer, the chip surface and the thin bars.
#include <gtest/gtest.h>

#include "app/widgets/BarLayers.h"
#include "app/widgets/ChipSurface.h"
#include "app/widgets/CrispTextLayer.h"
#include "platform/graphics/BasicAnimation.h"
#include "platform/graphics/GradientLayer.h"
#include "platform/ui/SystemColors.h"
#include "platform/ui/ViewHost.h"
#include "WidgetFixture.h"

namespace gp {
namespace {

// Checks small drawing pieces directly on layers: a text layer that resolves its own colour and
// scale, the two-layer surface of a chip, and a bar made of track, fill and lip. The first tests
// need no fixture because they use neither theme nor window. The chip and bar tests take their
// colours from the fixture's settings and restyle the same layers after a theme switch, so values
// left by the old theme must be overwritten. The last test uses a window, as the text there is
// updated by its view's display.
TEST(CrispTextLayerTest, DefaultsStyleAndScale) {
  auto t = CrispTextLayer::create();
  EXPECT_EQ(t->contentsScale, 2);
  EXPECT_FALSE(t->wrapped);
  EXPECT_EQ(t->truncationMode, TruncationMode::Tail);
  EXPECT_EQ(t->alignment, TextAlignment::Left);
  EXPECT_EQ(t->font, FontDescriptor::system(13));
  EXPECT_EQ(t->foregroundColor, colors::kLabel.light);
  t->setText("会话 Sessions");
  EXPECT_EQ(t->text(), "会话 Sessions");

  const DynamicColor c{Color::rgb(0, 0, 1), Color::rgb(1, 1, 0)};
  t->setStyle(FontDescriptor::rounded(11, FontWeight::Bold), c, Appearance::Dark);
  EXPECT_EQ(t->foregroundColor, Color::rgb(1, 1, 0));
  EXPECT_EQ(t->baseFont.size, 11);
  // The layer keeps the light and dark pair from setStyle(), so a change of appearance needs no
  // new style.
  t->refreshColor(Appearance::Light);
  EXPECT_EQ(t->foregroundColor, Color::rgb(0, 0, 1));

  // A scale of 0 is ignored and the last good value stays.
  t->updateForBackingScale(0);
  EXPECT_EQ(t->contentsScale, 2);
  t->updateForBackingScale(3);
  EXPECT_EQ(t->contentsScale, 3);
  EXPECT_FALSE(t->hasAnimations());
}

// A lift multiplies the base size, so a factor of 1 changes nothing and adds no animation. With
// 1.25 the size goes from 13 to 13 * 1.25 = 16.25. The layer holds the target at once, while the
// value on screen still reads 13 at the start time, 50.
TEST(CrispTextLayerTest, LiftAnimatesFontSizeOnlyWhenItChanges) {
  auto t = CrispTextLayer::create();
  t->animateLift(1, 0.2, TimingFunction::easeOut(), 50);
  EXPECT_FALSE(t->animation("lift"));
  t->animateLift(1.25, 0.2, TimingFunction::easeOut(), 50);
  auto* lift = dynamic_cast<const BasicAnimation*>(t->animation("lift"));
  ASSERT_TRUE(lift);
  EXPECT_EQ(lift->keyPath, "fontSize");
  EXPECT_EQ(std::get<double>(*lift->from), 13);
  EXPECT_EQ(std::get<double>(*lift->to), 16.25);
  EXPECT_EQ(t->font.size, 16.25);  // rests at the target
  EXPECT_EQ(std::get<double>(*t->presentationValue("fontSize", 50)), 13);
  // The presentation copy is a crisp layer again, with fresh fields.
  auto copy = t->presentationCopy(60);
  EXPECT_TRUE(std::dynamic_pointer_cast<CrispTextLayer>(copy));
}

using ChipAndBarTest = test::WidgetFixture;

TEST_F(ChipAndBarTest, ChipSurfacePerTheme) {
  auto fill = Layer::create(), glow = Layer::create();
  styleChipSurface(*fill, *glow, settings, Appearance::Light);
  layoutChipSurface(*fill, *glow, Rect::make(0, 0, 80, 22), 9);
  EXPECT_EQ(fill->borderWidth, 1);
  EXPECT_EQ(fill->borderColor, settings.currentTheme().palette.hairline.light);
  // The hairline theme marks the chip by its border. The shadow path is set all the same, because
  // layout does not depend on the theme.
  EXPECT_EQ(fill->shadowOpacity, 0);
  EXPECT_EQ(glow->frame(), Rect::make(0, 0, 80, 22));
  EXPECT_EQ(glow->cornerRadius, 9);
  ASSERT_TRUE(fill->shadowPath);
  EXPECT_EQ(fill->shadowPath, glow->shadowPath);

  useTheme("clay");
  styleChipSurface(*fill, *glow, settings, Appearance::Light);
  EXPECT_EQ(fill->borderWidth, 0);
  EXPECT_NEAR(fill->shadowRadius, 2.52, 1e-9);
  EXPECT_NEAR(fill->shadowOpacity, 0.255, 1e-6);
  EXPECT_NEAR(glow->shadowOffset.width, -1.68, 1e-9);
  EXPECT_NEAR(glow->shadowOpacity, 0.9, 1e-6);
  styleChipSurface(*fill, *glow, settings, Appearance::Dark);
  // The highlight is for the light appearance; in the dark one its opacity drops to 0 on the same
  // layer.
  EXPECT_EQ(glow->shadowOpacity, 0);

  auto f2 = Layer::create(), g2 = Layer::create();
  layoutChipSurface(*f2, *g2, Rect::make(0, 0, 0, 22), 9);
  EXPECT_FALSE(f2->shadowPath);  // no shape for an empty chip
}

// The percentage is held to 0..100 before it becomes a width: 25 gives 48 * 0.25 = 12, while -5
// gives 0 and 130 gives the full 48. The colour changes with the level too, from green to orange
// at 50 and to the needs colour at 130.
TEST_F(ChipAndBarTest, BarFillsToTheClampedPercentage) {
  auto host = Layer::create();
  BarLayers bar(host);
  EXPECT_EQ(test::sublayerNames(*host), (std::vector<std::string>{"track", "fill", "lip"}));
  auto track = host->sublayerNamed("track"), fill = host->sublayerNamed("fill");
  auto lip = std::static_pointer_cast<GradientLayer>(host->sublayerNamed("lip"));
  const Size size{48, 3};
  struct Case { int pct; double width; Color color; };
  // This reference is read for the first theme's values, before the switch to clay further down.
  const ThemeSpec& t = settings.currentTheme();
  const Case cases[] = {
      {-5, 0, t.palette.usageGreen.light},
      {25, 12, t.palette.usageGreen.light},
      {50, 24, t.palette.claudeOrange.light},
      {130, 48, t.status.needs.light},
  };
  for (const Case& c : cases) {
    bar.apply(size, c.pct, settings, Appearance::Light);
    EXPECT_EQ(fill->frame(), Rect::make(0, 0, c.width, 3)) << c.pct;
    EXPECT_EQ(fill->backgroundColor, c.color) << c.pct;
  }
  EXPECT_TRUE(lip->hidden);  // hairline theme: no lip
  EXPECT_EQ(track->backgroundColor, t.palette.barTrack.light);
  // Half the bar's height of 3, for round ends.
  EXPECT_EQ(track->cornerRadius, 1.5);
  EXPECT_EQ(track->frame(), Rect::make(0, 0, 48, 3));
  useTheme("clay");
  bar.apply(size, 10, settings, Appearance::Dark);
  EXPECT_FALSE(lip->hidden);
  EXPECT_EQ(lip->colors, (std::vector<Color>{Color::white(0, 0.22), Color::clear()}));
  EXPECT_EQ(lip->locations, (std::vector<double>{0, 0.7}));
  // Repeated calls set the frames directly, so a bar jumps to its new width without an implicit
  // animation.
  EXPECT_FALSE(host->hasAnimations() || fill->hasAnimations());
}

TEST_F(ChipAndBarTest, CrispTextFollowsTheViewThatDisplaysIt) {
  // No call of the owner's: the view's display hands its appearance and scale on.
  auto owner = std::make_shared<View>(Rect::make(0, 0, 200, 20));
  auto text = CrispTextLayer::create();
  text->setStyle(FontDescriptor::system(12), DynamicColor{Color::rgb(0, 0, 1), Color::rgb(1, 1, 0)},
                 Appearance::Light);
  owner->layer()->addSublayer(text);
  ViewHost& host = show(owner);
  // Scale and appearance both change after the text was styled for light, and nothing touches the
  // text layer itself. settle() runs the display that passes them on.
  host.setBackingScale(3);
  owner->setAppearance(Appearance::Dark);
  settle();
  EXPECT_EQ(text->foregroundColor, Color::rgb(1, 1, 0));
  EXPECT_EQ(text->contentsScale, 3);
}

}  // namespace
}  // namespace gp
