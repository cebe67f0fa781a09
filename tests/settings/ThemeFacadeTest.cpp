// The theme facade over the active theme.
#include "SettingsFixture.h"
#include <nlohmann/json.hpp>
#include "platform/foundation/MemoryDefaults.h"
#include "app/settings/Theme.h"
#include "app/settings/ThemeRegistry.h"

namespace gp::test {
namespace {

// Exercises the Theme accessors, which take an AppSettings and answer from the theme in force for
// that object. The first read settles the theme from the stored themeID, and Theme::apply replaces
// it afterwards, so a test either seeds the store before its first read or calls apply. The
// spacing constants and font factories take no settings and do not depend on the theme.
class ThemeFacade : public SettingsFixture {};

TEST_F(ThemeFacade, FirstReadFollowsTheStoredId) {
  MemoryDefaults clayStore(std::map<std::string, nlohmann::json>{{"themeID", "clay"}});
  AppSettings clay(clayStore, center, dataDir);
  EXPECT_EQ(Theme::card(clay), 18);
  EXPECT_EQ(Theme::windowRadius(clay), 22);
  // Both settings objects are alive here and give different values, 18 for clay and 13 for the
  // default, so a theme belongs to its AppSettings and is not global.
  EXPECT_EQ(Theme::card(settings), 13);
  EXPECT_EQ(Theme::windowRadius(settings), 10);

  // After the first read only apply() changes the theme.
  ASSERT_TRUE(clayStore.set("themeID", "default").ok());
  EXPECT_EQ(Theme::current(clay).id, "clay");
}

TEST_F(ThemeFacade, ApplyReplacesTheThemeAndUnknownIdsGiveTheFallback) {
  Theme::apply("clay", settings);
  EXPECT_EQ(Theme::current(settings).id, "clay");
  EXPECT_EQ(Theme::popoverRadius(settings), 22);
  EXPECT_EQ(Theme::group(settings), 20);
  EXPECT_EQ(Theme::chip(settings), 12);
  EXPECT_EQ(Theme::groupTitleWeight(settings), FontWeight::Heavy);
  EXPECT_EQ(Theme::sectionTitleWeight(settings), FontWeight::Bold);
  EXPECT_EQ(Theme::material(settings), ThemeMaterial::clay);
  EXPECT_EQ(Theme::baseFill(settings), ThemeRegistry::theme("clay").palette.baseFill);
  EXPECT_EQ(Theme::bandAlphas(true, false, settings), (ThemeBandWash::Alphas{0.2, 0.2}));
  // Clay is in force at this point, so ending on "default" shows that an unknown id replaces the
  // theme instead of leaving the current one.
  Theme::apply("no-such-theme", settings);
  EXPECT_EQ(Theme::current(settings).id, "default");
  EXPECT_TRUE(takePosted().empty()) << "apply posts nothing";
}

TEST_F(ThemeFacade, FixedConstantsAreTheSameInBothThemes) {
  for (const char* id : {"default", "clay"}) {
    Theme::apply(id, settings);
    EXPECT_EQ(Theme::pad, 18);
    EXPECT_EQ(Theme::gap, 10);
    EXPECT_EQ(Theme::inset, 14);
    EXPECT_EQ(Theme::cardCellInset, 18);
    EXPECT_EQ(Theme::rowHeight, 64);
    EXPECT_EQ(Theme::agentRowHeight, 46);
    EXPECT_EQ(Theme::pill, 999);
  }
}

TEST_F(ThemeFacade, ShadowsFollowTheSurfaceAndTheAppearance) {
  // The default theme draws a hairline surface, so the optional shadow is empty in both
  // appearances.
  EXPECT_FALSE(Theme::shadow(Appearance::Dark, settings));
  EXPECT_FALSE(Theme::shadow(Appearance::Light, settings));
  Theme::apply("clay", settings);
  auto dark = Theme::shadow(Appearance::Dark, settings);
  auto light = Theme::shadow(Appearance::Light, settings);
  ASSERT_TRUE(dark && light);
  EXPECT_EQ(dark->drop.color.resolve(Appearance::Dark), Color::white(0));
  EXPECT_FLOAT_EQ(dark->drop.opacity, 0.5f);
  EXPECT_FLOAT_EQ(light->drop.opacity, 0.34f);
}

TEST_F(ThemeFacade, FontFactories) {
  EXPECT_EQ(Theme::font(11.5), FontDescriptor::system(11.5, FontWeight::Regular));
  const FontDescriptor rounded = Theme::rounded(11.5);
  EXPECT_EQ(rounded.weight, FontWeight::Semibold);
  EXPECT_EQ(rounded.design, FontDesign::Rounded);
  // The digit setting is what tells rounded from roundedMono, since both use the rounded design.
  EXPECT_FALSE(rounded.monospacedDigits);
  const FontDescriptor mono = Theme::roundedMono(12, FontWeight::Bold);
  EXPECT_EQ(mono.size, 12);
  EXPECT_EQ(mono.weight, FontWeight::Bold);
  EXPECT_EQ(mono.design, FontDesign::Rounded);
  EXPECT_TRUE(mono.monospacedDigits);
}

}  // namespace
}  // namespace gp::test
