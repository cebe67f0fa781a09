// The compact texts of the usage columns and the quota capsules.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "app/widgets/ResetText.h"
#include "app/widgets/UsageFormat.h"
#include "app/widgets/UsageText.h"
#include "WidgetFixture.h"

namespace gp {
namespace {

// Pins the exact strings the duration, token, reset and percentage formatters give, using tables
// whose rows sit on both sides of a unit or rounding boundary. The reset tests pass `now` in as an
// argument, so their results depend on no clock. The later tests build attributed strings from the
// fixture's settings: the theme supplies the colours, and the duration and token switches decide
// which halves appear. Changing a threshold or a rounding rule in a formatter therefore shows up
// here as a changed string.
TEST(UsageFormatTest, DurationsPickTheirUnit) {
  struct Case { std::int64_t seconds; const char* text; };
  // Below an hour the division drops the remainder, so 119 s reads 1m and 3599 s reads 59m. From
  // 3600 on there is one decimal: 3725 / 3600 = 1.03 gives 1.0h. A negative duration stays in
  // seconds and keeps its sign.
  const Case cases[] = {
      {0, "0s"}, {59, "59s"}, {60, "1m"}, {119, "1m"}, {3599, "59m"},
      {3600, "1.0h"}, {3725, "1.0h"}, {5400, "1.5h"}, {-5, "-5s"},
  };
  for (const Case& c : cases) EXPECT_EQ(UsageFormat::fmtDur(c.seconds), c.text) << c.seconds;
}

TEST(UsageFormatTest, TokensRoundHalfAwayInTheUnitOfTheRawCount) {
  struct Case { std::int64_t tokens; const char* text; };
  // The unit is chosen before rounding: 999'600 is below a million, so it is rounded in thousands
  // and reads 1000k, not 1M. Halves go up, so 1500 gives 2k while 1499 gives 1k.
  const Case cases[] = {
      {0, "0"}, {999, "999"}, {1000, "1k"}, {1499, "1k"}, {1500, "2k"}, {12'400, "12k"},
      {999'600, "1000k"}, {1'000'000, "1M"}, {1'499'999, "1M"}, {1'500'000, "2M"},
  };
  for (const Case& c : cases) EXPECT_EQ(UsageFormat::fmtTok(c.tokens), c.text) << c.tokens;
}

TEST(ResetTextTest, SessionCountdownHasNoDayUnit) {
  const double now = 1'700'000'000;
  struct Case { double delta; const char* text; };
  // A part of a second counts as nothing left, but 30 s already reads 1m. Later minutes are cut,
  // not rounded, and hours run on past a day: 86400 + 3600 + 60 s is 25h1m.
  const Case cases[] = {
      {-100, "0m"}, {0, "0m"}, {0.9, "0m"}, {30, "1m"}, {119, "1m"}, {120, "2m"},
      {3599, "59m"}, {3600, "1h0m"}, {86400 + 3600 + 60, "25h1m"}, {2 * 86400 + 300, "48h5m"},
  };
  for (const Case& c : cases) EXPECT_EQ(ResetText::fmtResetIn(now + c.delta, now), c.text) << c.delta;
}

TEST(ResetTextTest, WeekRemainingInBothLanguages) {
  const double now = 1'700'000'000;
  struct Case { double delta; Lang lang; const char* shortText; const char* detail; };
  // The short text keeps the largest unit alone, while the detail adds the next one down: 7800 s
  // is 2h, and 2 hours 10 minutes in the detail. Under an hour both show minutes, with 59 s raised
  // to 1m. Zero and negative distances share the resetting text.
  const Case cases[] = {
      {0, Lang::en, "now", "Weekly quota resetting"},
      {-5, Lang::zh, "将重置", "本周配额即将重置"},
      {86400, Lang::en, "1d", "Weekly quota resets in 1d 0h"},
      {3 * 86400 + 5 * 3600 + 59, Lang::zh, "3d", "本周配额 3 天 5 小时后重置"},
      {3600, Lang::en, "1h", "Weekly quota resets in 1h 0m"},
      {7200 + 600, Lang::zh, "2h", "本周配额 2 小时 10 分后重置"},
      {59, Lang::en, "1m", "Weekly quota resets in 1m"},
      {600, Lang::zh, "10m", "本周配额 10 分钟后重置"},
  };
  for (const Case& c : cases) {
    ResetText::WeekRemaining w = ResetText::weekRemaining(now + c.delta, now, c.lang);
    EXPECT_EQ(w.shortText, c.shortText) << c.delta;
    EXPECT_EQ(w.detail, c.detail) << c.delta;
  }
}

TEST(ResetTextTest, DistancesThatAreNotNumbersOrHugeStayReadable) {
  const double now = 1'700'000'000;
  // Converting NaN or an infinity to an integer is undefined in C++, so such distances need
  // handling before any cast.
  EXPECT_EQ(ResetText::fmtResetIn(std::nan(""), now), "0m");
  EXPECT_EQ(ResetText::fmtResetIn(-std::numeric_limits<double>::infinity(), now), "0m");
  EXPECT_EQ(ResetText::secondsUntil(std::numeric_limits<double>::infinity(), now), 1'000'000'000'000);
  // The distance is capped at the 10^12 seconds checked above, and 10^12 / 86400 = 11574074.07,
  // which is cut to whole days.
  EXPECT_EQ(ResetText::weekRemaining(1e300, now, Lang::en).shortText, "11574074d");
}

using UsageTextTest = test::WidgetFixture;

TEST_F(UsageTextTest, BothHalvesWithTabStopAndColours) {
  AttributedString s = UsageText::usageText(settings, 3725, 12'400);
  EXPECT_EQ(s.text(), "⏱ 1.0h\t◆ 12k");
  EXPECT_EQ(s.paragraph.tabStops, std::vector<double>{42});
  EXPECT_EQ(s.paragraph.truncation, TruncationMode::Tail);
  // Two runs for each half: 0 and 1 are green, 2 and 3 orange. The indexed checks below rely on
  // this split, hence the ASSERT.
  ASSERT_EQ(s.runs().size(), 4u);
  // Dynamic colours: the label showing the text resolves them for its appearance.
  const ThemePalette& p = settings.currentTheme().palette;
  const AttributedString dark = s.resolved(Appearance::Dark), light = s.resolved(Appearance::Light);
  EXPECT_EQ(light.runs()[0].style.color, p.usageGreen.light);
  EXPECT_EQ(dark.runs()[1].style.color, p.usageGreen.dark);
  EXPECT_TRUE(s.runs()[1].style.font.monospacedDigits);
  EXPECT_EQ(s.runs()[1].style.font.size, 10.5);
  EXPECT_EQ(light.runs()[2].style.color, p.claudeOrange.light);
  EXPECT_EQ(dark.runs()[3].style.color, p.claudeOrange.dark);
  EXPECT_EQ(s.runs()[2].style.font.size, 9.5);
}

TEST_F(UsageTextTest, SwitchesAndZeroFigures) {
  EXPECT_TRUE(UsageText::usageText(settings, 0, 0).empty());
  EXPECT_EQ(UsageText::usageText(settings, 0, 0, true).text(), "⏱ 0s\t◆ 0");
  // One figure above zero is enough to bring in both halves, the zero one included.
  EXPECT_EQ(UsageText::usageText(settings, 0, 5).text(), "⏱ 0s\t◆ 5");
  settings.setShowDuration(false);
  // With one half switched off, the tab goes too, so the remaining text starts at the left edge.
  EXPECT_EQ(UsageText::usageText(settings, 60, 1500).text(), "◆ 2k");
  settings.setShowTokens(false);
  // The fourth argument lifts the rule that hides zero figures, but it does not override the
  // switches.
  EXPECT_TRUE(UsageText::usageText(settings, 60, 1500, true).empty());
  settings.setShowDuration(true);
  EXPECT_EQ(UsageText::usageText(settings, 60, 1500).text(), "⏱ 1m");
}

TEST_F(UsageTextTest, PercentTextTakesTheUsageTint) {
  const ThemeSpec& t = settings.currentTheme();
  struct Case { int pct; Color color; };
  // The tint changes at 50 and again at 80, and 49 is the last green value. Above 100 the tint
  // stays as at 80, and the text still shows the real figure, 130%.
  const Case cases[] = {{49, t.palette.usageGreen.dark},
                        {50, t.palette.claudeOrange.dark},
                        {80, t.status.needs.dark},
                        {130, t.status.needs.dark}};
  for (const Case& c : cases) {
    AttributedString s = UsageText::pctString(settings, c.pct);
    EXPECT_EQ(s.text(), std::to_string(c.pct) + "%");
    EXPECT_EQ(s.resolved(Appearance::Dark).runs().at(0).style.color, c.color) << c.pct;
  }
}

}  // namespace
}  // namespace gp
