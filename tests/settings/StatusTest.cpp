// Status colours (the user's first), buckets and labels.
#include "SettingsFixture.h"
#include "app/settings/ColorFunctions.h"
#include "app/settings/Status.h"
#include "app/settings/Theme.h"
#include "app/settings/ThemeRegistry.h"
#include "tests/support/StatusWords.h"

namespace gp::test {
namespace {

using St = SessionStatus;

// Checks how a status becomes a colour, a bucket and a label. Every lookup takes the settings
// store, where a colour chosen by the user comes before the theme's, and the theme applied last
// decides how tints and fills are derived. Tests change the user colour or theme and ask again, so
// results must follow the current settings. Expected values come from the theme itself where
// possible, and from contrast limits where the colour is computed.
class StatusColours : public SettingsFixture {};

// The WCAG contrast ratio, with the lighter colour on top whichever way round the arguments come.
// It runs from 1 for equal luminance to 21 for black on white.
double contrast(const Color& a, const Color& b) {
  const double la = wcagLuminance(a), lb = wcagLuminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST_F(StatusColours, UserColourWinsOverTheTheme) {
  const DynamicColor themeWorking = DynamicColor::fixed(Color::rgb(0.27, 0.62, 1));
  EXPECT_EQ(Status::accent(St::working, settings), themeWorking);
  settings.setUserColor(Color::rgb(1, 0, 0), St::working);
  EXPECT_EQ(Status::accent(St::working, settings), DynamicColor::fixed(Color::rgb(1, 0, 0)));
  // The default stays available while a user colour is set.
  EXPECT_EQ(Status::defaultAccent(St::working, settings), themeWorking);

  // Without a colour of its own, `seen` borrows the one for `idle`; setting one separates them.
  EXPECT_EQ(Status::accent(St::seen, settings), Status::accent(St::idle, settings));
  settings.setUserColor(Color::rgb(0, 0, 1), St::seen);
  EXPECT_EQ(Status::accent(St::seen, settings), DynamicColor::fixed(Color::rgb(0, 0, 1)));
  // Five digits do not make a colour. The bad text is stored past the setter, and reading it falls
  // back to the theme instead of failing.
  ASSERT_TRUE(defaults.set("ringColor-done", "#12345").ok());
  EXPECT_EQ(Status::accent(St::done, settings), Status::defaultAccent(St::done, settings));
}

TEST_F(StatusColours, TintFollowsTheThemeStyle) {
  const DynamicColor needs = Status::accent(St::needs, settings);
  EXPECT_EQ(Status::tint(St::needs, settings), needs.withAlpha(0.18));

  Theme::apply("clay", settings);
  const DynamicColor tint = Status::tint(St::needs, settings);
  const ThemeSpec& clay = Theme::current(settings);
  // The default theme gives a see-through tint, while this one mixes the accent into the card
  // colour and stays opaque. An accent channel of 0.5 on a card channel of 1 gives 0.24 * 0.5 +
  // 0.76 * 1 = 0.88. Light and dark are mixed separately.
  EXPECT_EQ(tint.light.a, 1);
  EXPECT_NEAR(tint.light.r, 0.24 * clay.status.needs.light.r + 0.76 * clay.palette.cardFill.light.r,
              1e-12);
  EXPECT_NEAR(tint.dark.g, 0.24 * clay.status.needs.dark.g + 0.76 * clay.palette.cardFill.dark.g,
              1e-12);
  EXPECT_EQ(Status::pillBed(St::needs, 0.34, settings),
            themeBlended(clay.status.needs, 0.34, clay.palette.cardFill));
}

TEST_F(StatusColours, FillByPillStyleAndUserColour) {
  const ThemeSpec& def = ThemeRegistry::theme("default");
  // Default theme fills are already dark enough for white text.
  EXPECT_EQ(Status::fill(St::needs, settings), def.status.needsFill);
  settings.setUserColor(Color::white(1), St::needs);
  const DynamicColor deepened = Status::fill(St::needs, settings);
  // White text needs a contrast of 4.5, so the fill's luminance may be at most about 0.183: 1.05 /
  // 0.233 is 4.506. Grey 0.46 has a luminance near 0.179 and fits, while 0.47 is already near
  // 0.187.
  EXPECT_NEAR(deepened.light.r, 0.46, 1e-9);
  EXPECT_LE(wcagLuminance(deepened.dark), 0.183);

  Theme::apply("clay", settings);
  const ThemeSpec& clay = Theme::current(settings);
  // The user colour set above belongs to `needs`, so `done` still takes its fill from the theme.
  EXPECT_EQ(Status::fill(St::done, settings), clay.status.doneFill) << "theme fill unchanged";
  settings.setUserColor(Color::rgb(1, 0.8, 0.8), St::done);
  const DynamicColor fill = Status::fill(St::done, settings);
  const DynamicColor bed = Status::pillBed(St::done, 0.34, settings);
  for (Appearance a : {Appearance::Light, Appearance::Dark}) {
    // In this style the fill colours the text on the pale bed, so the two are compared with each
    // other, in both appearances.
    EXPECT_GE(contrast(fill.resolve(a), bed.resolve(a)), 4.5);
  }
  EXPECT_EQ(Status::pillStyle(settings), PillStyle::tintedDeepText(0.34));
}

TEST_F(StatusColours, Buckets) {
  using enum SessionStatus;
  // Seven statuses share five buckets: `checking` counts as `needs` and `seen` as `idle`.
  const std::vector<std::pair<SessionStatus, SessionStatus>> cases{
      {needs, needs},    {working, working}, {paused, paused}, {done, done},
      {checking, needs}, {idle, idle},       {seen, idle}};
  for (const auto& [status, bucket] : cases) EXPECT_EQ(Status::bucket(status), bucket) << statusWord(status);
}

TEST_F(StatusColours, ModelAndUsageTints) {
  const ThemePalette& p = Theme::current(settings).palette;
  // Case is ignored, but the family name has to come first: "claude-sonnet-4" contains it further
  // on and gets the neutral colour.
  const std::vector<std::pair<const char*, DynamicColor>> models{
      {"Opus 4.1", p.modelOpus},         {"sonnet", p.modelSonnet}, {"SONNET 4.5", p.modelSonnet},
      {"haiku 3.5", p.modelHaiku},       {"claude-sonnet-4", Status::secondaryLabel},
      {"", Status::secondaryLabel},      {"gpt", Status::secondaryLabel}};
  for (const auto& [model, colour] : models) {
    EXPECT_EQ(Status::modelTint(model, settings), colour) << model;
  }

  settings.setUserColor(Color::rgb(0.5, 0, 0.5), St::needs);
  // Read back from the settings, so the comparison does not depend on how exactly 0.5 survives
  // being stored.
  const DynamicColor needs = DynamicColor::fixed(*settings.userColor(St::needs));
  // The colour changes at 50 and at 80, each belonging to the higher band. Values below 0 or above
  // 100 take the nearest band.
  const std::vector<std::pair<int, DynamicColor>> usage{
      {-5, p.usageGreen},   {0, p.usageGreen},    {49, p.usageGreen}, {50, p.claudeOrange},
      {79, p.claudeOrange}, {80, needs},          {250, needs}};
  for (const auto& [percent, colour] : usage) {
    EXPECT_EQ(Status::usageTint(percent, settings), colour) << percent;
  }
}

TEST_F(StatusColours, LabelsInBothLanguages) {
  using enum SessionStatus;
  // `checking` has its own label although it shares a bucket with `needs`; `seen` shares the label
  // of `idle`.
  const std::vector<std::tuple<SessionStatus, const char*, const char*>> cases{
      {needs, "确认", "Needs Attention"}, {checking, "查看", "Watching"},
      {working, "运行", "Running"},       {paused, "暂停", "Paused"},
      {done, "完成", "Done"},             {idle, "闲置", "Idle"},
      {seen, "闲置", "Idle"}};
  for (const auto& [status, zh, en] : cases) {
    settings.setLanguage(AppSettings::Language::zh);
    EXPECT_EQ(Status::label(status, settings), zh);
    settings.setLanguage(AppSettings::Language::en);
    EXPECT_EQ(Status::label(status, settings), en);
  }
}

}  // namespace
}  // namespace gp::test
