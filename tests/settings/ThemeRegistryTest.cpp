// The two built-in themes, their derived values and the registry.
#include <gtest/gtest.h>

#include "app/settings/LayerShadow.h"
#include "app/settings/ThemeBuilders.h"
#include "app/settings/ThemeClay.h"
#include "app/settings/ThemeDefault.h"
#include "app/settings/ThemeRegistry.h"

namespace gp {
namespace {

// Pins the values of the two built-in themes and the rules that derive further values from them.
// Lookups go from an id through the registry to a ThemeSpec, whose palette, status colours, band
// wash and surface are then checked per appearance. The later tests cover the arithmetic on shadow
// lobes, how a lobe is written to a layer, and the builders that pair a dark value with a light
// one. A change to a built-in theme needs the matching numbers here changed too.
TEST(ThemeRegistry, ListsDefaultThenClayAndResolvesIdsExactly) {
  const auto& all = ThemeRegistry::all();
  // Stops the test before all[0] and all[1] are indexed on a list that is too short.
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].id, "default");
  EXPECT_EQ(all[1].id, "clay");
  EXPECT_EQ(ThemeRegistry::fallback(), ThemeDefault::theme());
  EXPECT_EQ(ThemeRegistry::theme("clay").metrics.group, 20);

  // Matching is exact: "Clay" with a capital and "clay " with a trailing space both fall back to
  // the default. As theme() returns a usable theme for unknown ids too, isKnown is what tells a
  // real "default" from a fallback.
  const std::vector<std::tuple<const char*, const char*, bool>> cases{
      {"default", "default", true}, {"clay", "clay", true}, {"Clay", "default", false},
      {"", "default", false},       {"clay ", "default", false}};
  for (const auto& [id, resolved, known] : cases) {
    EXPECT_EQ(ThemeRegistry::theme(id).id, resolved) << id;
    EXPECT_EQ(ThemeRegistry::isKnown(id), known) << id;
  }
}

TEST(ThemeRegistry, DescriptionsAndStyles) {
  const ThemeSpec& d = ThemeDefault::theme();
  const ThemeSpec& c = ThemeClay::theme();
  EXPECT_EQ(d.nameZH, "默认");
  EXPECT_EQ(d.nameEN, "Default");
  EXPECT_EQ(d.blurbEN, "Frosted glass · translucent tiles, hairline edges");
  EXPECT_EQ(c.nameZH, "陶土");
  EXPECT_EQ(c.blurbZH, "软塑陶土 · 暖奶油底 + 双光源软阴影");
  EXPECT_EQ(d.material, ThemeMaterial::frostedGlass);
  EXPECT_EQ(c.material, ThemeMaterial::clay);
  EXPECT_EQ(d.surface.kind, SurfaceStyle::Kind::hairline);
  EXPECT_EQ(c.surface.kind, SurfaceStyle::Kind::softShadow);
  EXPECT_EQ(d.pillStyle, PillStyle::solidWhiteText());
  EXPECT_EQ(c.pillStyle, PillStyle::tintedDeepText(0.34));
  EXPECT_EQ(d.tintStyle, TintStyle::alpha(0.18));
  EXPECT_EQ(c.tintStyle, TintStyle::mix(0.24));
  // The first three numbers are the card, group and chip values; the last two are the window and
  // popover radii, which are equal within each theme.
  EXPECT_EQ(d.metrics, (ThemeMetrics{13, 14, 9, 10, 10}));
  EXPECT_EQ(c.metrics, (ThemeMetrics{18, 20, 12, 22, 22}));
  // The group title weight comes first, then the section title weight.
  EXPECT_EQ(d.weights, (ThemeWeights{FontWeight::Bold, FontWeight::Semibold}));
  EXPECT_EQ(c.weights, (ThemeWeights{FontWeight::Heavy, FontWeight::Bold}));
}

TEST(ThemeRegistry, PaletteAndStatusColoursPerAppearance) {
  const ThemeSpec& d = ThemeDefault::theme();
  const ThemeSpec& c = ThemeClay::theme();
  struct Case {
    const char* what;
    DynamicColor actual;
    Color dark;
    Color light;
  };
  // Each row gives the dark colour first, then the light one. A row that repeats a colour, such as
  // the default agentAccent, pins that it does not vary with the appearance.
  const std::vector<Case> cases{
      {"default baseFill", d.palette.baseFill, themeRGB(0.12, 0.12, 0.13), Color::white(1)},
      {"default cardFill", d.palette.cardFill, Color::white(1, 0.06), Color::white(1, 0.5)},
      {"default hairline", d.palette.hairline, Color::white(1, 0.12), Color::white(0, 0.07)},
      {"default agentAccent", d.palette.agentAccent, themeRGB(0.486, 0.549, 1),
       themeRGB(0.486, 0.549, 1)},
      {"default agentSegmentFill", d.palette.agentSegmentFill,
       themeRGB(0.486, 0.549, 1).withAlpha(0.1), themeRGB(0.88, 0.9, 1).withAlpha(0.62)},
      {"default agentSeam", d.palette.agentSeam, themeRGB(0.486, 0.549, 1).withAlpha(0.45),
       themeRGB(0.353, 0.42, 0.961).withAlpha(0.38)},
      {"default modelHaiku", d.palette.modelHaiku, themeRGB(0.94, 0.72, 0.4),
       themeRGB(0.68, 0.45, 0.1)},
      {"default working", d.status.working, themeRGB(0.27, 0.62, 1), themeRGB(0.27, 0.62, 1)},
      {"default idleFill", d.status.idleFill, themeRGB(0.42, 0.46, 0.52),
       themeRGB(0.42, 0.46, 0.52)},
      {"clay baseFill", c.palette.baseFill, themeRGB(0.129, 0.122, 0.114),
       themeRGB(0.937, 0.925, 0.902)},
      {"clay agentAccent", c.palette.agentAccent, themeRGB(0.557, 0.584, 0.886),
       themeRGB(0.557, 0.584, 0.886)},
      {"clay agentDeep", c.palette.agentDeep, themeRGB(0.706, 0.729, 0.961),
       themeRGB(0.29, 0.322, 0.69)},
      {"clay usageGreen", c.palette.usageGreen, themeRGB(0.651, 0.871, 0.765),
       themeRGB(0.306, 0.62, 0.478)},
      {"clay needs", c.status.needs, themeRGB(0.941, 0.451, 0.416), themeRGB(0.91, 0.459, 0.431)},
      {"clay checkingFill", c.status.checkingFill, themeRGB(1, 0.831, 0.471),
       themeRGB(0.541, 0.361, 0.02)},
  };
  for (const auto& k : cases) {
    EXPECT_EQ(k.actual.resolve(Appearance::Dark), k.dark) << k.what;
    EXPECT_EQ(k.actual.resolve(Appearance::Light), k.light) << k.what;
  }
}

TEST(ThemeRegistry, StatusPaletteLookupsGiveSeenTheIdleColours) {
  const ThemeStatusPalette& st = ThemeDefault::theme().status;
  using enum SessionStatus;
  // The table holds addresses, so the check shows which field a lookup returned even if two fields
  // hold equal colours. Seen has no fields of its own in this table and must return the idle ones.
  const std::vector<std::tuple<SessionStatus, const DynamicColor*, const DynamicColor*>> cases{
      {needs, &st.needs, &st.needsFill},        {working, &st.working, &st.workingFill},
      {checking, &st.checking, &st.checkingFill}, {paused, &st.paused, &st.pausedFill},
      {done, &st.done, &st.doneFill},           {idle, &st.idle, &st.idleFill},
      {seen, &st.idle, &st.idleFill}};
  for (const auto& [status, accent, fill] : cases) {
    EXPECT_EQ(&st.accent(status), accent) << statusWord(status);
    EXPECT_EQ(&st.fill(status), fill) << statusWord(status);
  }
}

TEST(ThemeRegistry, BandWashPairs) {
  const ThemeBandWash& d = ThemeDefault::theme().band;
  const ThemeBandWash& c = ThemeClay::theme().band;
  using A = ThemeBandWash::Alphas;
  // With the first flag set, both alphas of a pair are equal; without it, the first is the
  // stronger. The second flag raises both: here 0.32 and 0.18 become 0.4 and 0.24, and clay's 0.22
  // and 0.12 become 0.3 and 0.18.
  EXPECT_EQ(d.alphas(false, false), (A{0.32, 0.18}));
  EXPECT_EQ(d.alphas(false, true), (A{0.4, 0.24}));
  EXPECT_EQ(d.alphas(true, false), (A{0.3, 0.3}));
  EXPECT_EQ(d.alphas(true, true), (A{0.4, 0.4}));
  EXPECT_EQ(c.alphas(true, false), (A{0.2, 0.2}));
  EXPECT_EQ(c.alphas(true, true), (A{0.28, 0.28}));
  EXPECT_EQ(c.alphas(false, false), (A{0.22, 0.12}));
  EXPECT_EQ(c.alphas(false, true), (A{0.3, 0.18}));
}

TEST(ThemeRegistry, ClayShadowsAndTheirDerivedForms) {
  const SurfaceStyle& surface = ThemeClay::theme().surface;
  const ShadowSpec& light = surface.light;
  const ShadowSpec& dark = surface.dark;
  EXPECT_EQ(light.drop.offset, (Size{6, -6}));
  EXPECT_EQ(light.drop.blur, 6);
  EXPECT_FLOAT_EQ(light.drop.opacity, 0.34f);
  // The counter glow is optional, and the light shadow must have one before the lines below
  // dereference it. The dark shadow has none.
  ASSERT_TRUE(light.counterGlow);
  EXPECT_EQ(light.counterGlow->offset, (Size{-4, 4}));
  EXPECT_FLOAT_EQ(light.counterGlow->opacity, 0.9f);
  EXPECT_EQ(light.rimHighlight->light, Color::white(1, 0.63));
  EXPECT_EQ(dark.drop.color.dark, Color::white(0));
  EXPECT_FLOAT_EQ(dark.drop.opacity, 0.5f);
  EXPECT_FALSE(dark.counterGlow);
  EXPECT_EQ(dark.rimHighlight->dark, Color::white(1, 0.08));

  // With a height of -6 and a blur of 6, the drop reaches 6 - 6 = 0 above and 6 + 6 = 12 below, so
  // a negative height moves the shadow down.
  EXPECT_EQ(light.drop.spillUp(), 0);
  EXPECT_EQ(light.drop.spillDown(), 12);

  const ShadowSpec raised = light.raised();
  // Called without an argument, raised() adds 0.14 to the drop's opacity, 0.34 + 0.14 = 0.48, and
  // leaves the glow and rim as they were.
  EXPECT_FLOAT_EQ(raised.drop.opacity, 0.48f);
  EXPECT_EQ(raised.counterGlow, light.counterGlow);
  EXPECT_EQ(raised.rimHighlight, light.rimHighlight);

  const ShadowSpec small = light.small();
  // small() scales offsets and blurs by 0.42: 6 becomes 2.52, and the glow's 4 becomes 1.68. The
  // drop's opacity is multiplied by 0.75, 0.34 to 0.255, while the glow keeps its 0.9. The
  // tolerance absorbs rounding in the products.
  EXPECT_NEAR(small.drop.offset.width, 2.52, 1e-12);
  EXPECT_NEAR(small.drop.offset.height, -2.52, 1e-12);
  EXPECT_NEAR(small.drop.blur, 2.52, 1e-12);
  EXPECT_FLOAT_EQ(small.drop.opacity, 0.255f);
  ASSERT_TRUE(small.counterGlow);
  EXPECT_NEAR(small.counterGlow->offset.width, -1.68, 1e-12);
  EXPECT_NEAR(small.counterGlow->offset.height, 1.68, 1e-12);
  EXPECT_NEAR(small.counterGlow->blur, 1.68, 1e-12);
  EXPECT_FLOAT_EQ(small.counterGlow->opacity, 0.9f);
  EXPECT_EQ(small.rimHighlight, light.rimHighlight);
  // A shadow without a counter glow does not gain one when scaled down.
  EXPECT_FALSE(dark.small().counterGlow);
}

TEST(ThemeRegistry, LobeArithmetic) {
  const ShadowLobe lobe{{2, -3}, 4, DynamicColor::fixed(Color::white(0)), 0.5f};
  // The argument is added to the opacity and the sum is capped at 1: 0.5 + 0.9 would be 1.4.
  EXPECT_FLOAT_EQ(lobe.raised(0.9f).opacity, 1.0f);
  EXPECT_FLOAT_EQ(lobe.raised(0.2f).opacity, 0.7f);
  // The first factor scales offset and blur, the second multiplies the opacity, 0.5 * 0.5 = 0.25.
  // Left out, as in the last check, the second factor leaves the opacity alone.
  const ShadowLobe twice = lobe.scaled(2, 0.5f);
  EXPECT_EQ(twice.offset, (Size{4, -6}));
  EXPECT_EQ(twice.blur, 8);
  EXPECT_FLOAT_EQ(twice.opacity, 0.25f);
  EXPECT_EQ(twice.color, lobe.color);
  EXPECT_FLOAT_EQ(lobe.scaled(3).opacity, 0.5f);
}

TEST(ThemeRegistry, ALobeOnALayer) {
  const ShadowLobe lobe{{6, -6}, 6, themePick(Color::white(0), Color::rgb(0.6, 0.5, 0.4)), 0.34f};
  LayerProperties layer;
  // The scale of 0.5 halves the offset and radius but not the opacity. The lobe's colour is
  // resolved for the given appearance, so the layer receives a plain colour.
  applyShadowLobe(layer, lobe, Appearance::Light, 0.5);
  EXPECT_EQ(layer.shadowColor, Color::rgb(0.6, 0.5, 0.4));
  EXPECT_EQ(layer.shadowOffset, (Size{3, -3}));
  EXPECT_EQ(layer.shadowRadius, 3);
  EXPECT_FLOAT_EQ(static_cast<float>(layer.shadowOpacity), 0.34f);
  // Reuses the layer already written at half scale: the offset returns to the full 6, -6, so a
  // call overwrites the earlier values and does not build on them.
  applyShadowLobe(layer, lobe, Appearance::Dark);
  EXPECT_EQ(layer.shadowColor, Color::white(0));
  EXPECT_EQ(layer.shadowOffset, (Size{6, -6}));
}

TEST(ThemeRegistry, PickBuildersChooseByAppearance) {
  const DynamicColor pick = themePick(Color::white(0), Color::white(1));
  EXPECT_EQ(pick.resolve(Appearance::Dark), Color::white(0));
  EXPECT_EQ(pick.resolve(Appearance::Light), Color::white(1));
  // The arguments go in pairs, dark colour and its alpha, then light colour and its alpha.
  const DynamicColor dyn = themeDyn(Color::white(1), 0.1, Color::white(0), 0.2);
  EXPECT_EQ(dyn.resolve(Appearance::Dark), Color::white(1, 0.1));
  EXPECT_EQ(dyn.resolve(Appearance::Light), Color::white(0, 0.2));
}

}  // namespace
}  // namespace gp
