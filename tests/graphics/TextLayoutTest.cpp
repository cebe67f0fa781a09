#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/graphics/TextLayout.h"

namespace gp {
namespace {

TextStyle style(double size, FontWeight w = FontWeight::Regular) { return {FontDescriptor::system(size, w)}; }

TEST(FontCatalogTest, ChoosesInstalledFacesAndFallsBackSensibly) {
  FontCatalog withRounded = FontCatalog::chooseFrom({"DejaVu Sans", "DejaVu Sans Mono", "Quicksand",
                                                     "Noto Sans CJK SC", "Noto Color Emoji"});
  EXPECT_EQ(withRounded.families().sans, "DejaVu Sans");
  EXPECT_EQ(withRounded.families().rounded, "Quicksand");
  EXPECT_EQ(withRounded.families().monospaced, "DejaVu Sans Mono");
  // The colour emoji face is never named (it would claim digits and spaces);
  // font configuration reaches it for real emoji. Symbol sets come before
  // Chinese, and a design's own face is not its own fallback.
  EXPECT_EQ(withRounded.families().fallbacks, (std::vector<std::string>{"DejaVu Sans", "Noto Sans CJK SC"}));
  EXPECT_EQ(withRounded.familyList(FontDesign::Rounded), "Quicksand,DejaVu Sans,Noto Sans CJK SC");
  EXPECT_EQ(withRounded.familyList(FontDesign::Default), "DejaVu Sans,Noto Sans CJK SC");

  // Without a rounded face the rounded design reads as the system face;
  // with nothing installed the generic names remain.
  FontCatalog plain = FontCatalog::chooseFrom({"dejavu sans"});
  EXPECT_EQ(plain.families().rounded, plain.families().sans);
  FontCatalog bare = FontCatalog::chooseFrom({});
  EXPECT_EQ(bare.families().sans, "Sans");
  EXPECT_EQ(bare.familyFor(FontDesign::Monospaced), "Monospace");
  EXPECT_TRUE(bare.families().fallbacks.empty());
}

TEST(FontCatalogTest, DigitsAndSpacesComeFromTheTextFaceInEveryDesign) {
  // A colour emoji face drew these 1.25 em wide; text faces draw them well under 0.75 em.
  for (FontDesign design : {FontDesign::Default, FontDesign::Rounded, FontDesign::Monospaced}) {
    for (bool tabular : {false, true}) {
      TextStyle st{FontDescriptor{20, FontWeight::Semibold, design, tabular}};
      EXPECT_LT(TextLayout("0123456789", st).size().width, 10 * 20 * 0.75) << static_cast<int>(design);
      EXPECT_LT(TextLayout("a          b", st).size().width, 12 * 20 * 0.75) << static_cast<int>(design);
    }
  }
}

TEST(FontCatalogTest, BlanksAfterAFallbackGlyphKeepTheTextFacesWidth) {
  // Left to the engine, the blank after the stopwatch took the colour emoji
  // face's blank (a full em), which pushed a tab stop 42 points out to 84.
  for (FontDesign design : {FontDesign::Default, FontDesign::Rounded}) {
    TextStyle st{FontDescriptor{9.5, FontWeight::Medium, design}};
    const double blank = TextLayout(" ", st).size().width;
    for (const char* glyph : {"\u23F1", "\u25C6", "\u4F1A"}) {  // stopwatch, diamond, a Chinese character
      const double alone = TextLayout(glyph, st).size().width;
      EXPECT_NEAR(TextLayout(std::string(glyph) + " ", st).size().width - alone, blank, 0.6)
          << glyph << " " << static_cast<int>(design);
    }
  }
}

// Which face sets each character of the installed catalogue's designs:
// Chinese comes from the Chinese face, and symbols the design's face lacks
// come from a symbol set even when the Chinese face has them too (opening a
// Chinese collection costs megabytes of resident memory).
TEST(FontCatalogTest, ChineseFaceSetsChineseAndOnlyWhatNoOtherFaceHas) {
  const FontCatalog& fonts = FontCatalog::installed();
  const std::vector<std::string> installed = FontCatalog::installedFamilies();
  const auto has = [&](const std::string& family) {
    return std::find(installed.begin(), installed.end(), family) != installed.end();
  };
  if (!has("Noto Sans CJK SC") || !has("DejaVu Sans")) GTEST_SKIP() << "the Chinese or the symbol face is missing";
  struct Case {
    const char* text;
    bool chinese;
  };
  const Case cases[] = {{"\u4F1A\u8BDD", true},          // Chinese characters
                        {"\u25C6", false},                // diamond
                        {"\u2318\u21E7", false},         // command and shift signs
                        {"\u2191\u2193\u2713", false},  // arrows, check mark
                        {"Opus 5", false}};
  for (FontDesign design : {FontDesign::Default, FontDesign::Rounded, FontDesign::Monospaced}) {
    for (FontWeight weight : {FontWeight::Medium, FontWeight::Bold}) {
      for (const Case& c : cases) {
        const std::vector<std::string> families =
            TextLayout(c.text, TextStyle{FontDescriptor{12, weight, design}}).runFamilies();
        ASSERT_FALSE(families.empty()) << c.text;
        for (const std::string& family : families) {
          EXPECT_EQ(family.find("CJK") != std::string::npos, c.chinese)
              << c.text << " set in " << family << ", design " << static_cast<int>(design);
        }
      }
    }
  }
  // Latin in a Chinese sentence stays in the design's own face.
  const std::vector<std::string> mixed =
      TextLayout("\u4F1A Quicksand", TextStyle{FontDescriptor{12, FontWeight::Regular, FontDesign::Rounded}})
          .runFamilies();
  ASSERT_GE(mixed.size(), 2u);
  EXPECT_NE(mixed.front().find("CJK"), std::string::npos);
  EXPECT_EQ(mixed.back(), fonts.families().rounded);
}

TEST(FontCatalogTest, MetricsAreOrderedAndScaleWithSize) {
  const FontCatalog& fonts = FontCatalog::installed();
  FontMetrics m = fonts.metrics(FontDescriptor::system(20));
  EXPECT_GT(m.ascender, m.capHeight);
  EXPECT_GT(m.capHeight, m.xHeight);
  EXPECT_GT(m.xHeight, 0);
  EXPECT_LT(m.descender, 0);
  EXPECT_GE(m.lineHeight, m.ascender - m.descender - 0.01);
  FontMetrics big = fonts.metrics(FontDescriptor::system(40));
  EXPECT_NEAR(big.capHeight / m.capHeight, 2, 0.05);
  EXPECT_NEAR(big.ascender / m.ascender, 2, 0.05);
}

TEST(TextLayoutTest, MeasuresTextOfEveryScript) {
  TextLayout latin("Sessions", style(13));
  TextLayout bigger("Sessions", style(26));
  EXPECT_GT(latin.size().width, 30);
  EXPECT_NEAR(bigger.size().width / latin.size().width, 2, 0.1);
  EXPECT_EQ(latin.lineCount(), 1);
  EXPECT_FALSE(latin.isTruncated());
  EXPECT_GT(latin.firstBaseline(), 0);
  EXPECT_LT(latin.firstBaseline(), latin.size().height);

  // Chinese and emoji come from the fallback faces, never as empty boxes of width 0.
  TextLayout chinese("会话统计", style(13));
  EXPECT_GT(chinese.size().width, 4 * 10);
  TextLayout emoji("🚀", style(13));
  EXPECT_GT(emoji.size().width, 8);
  Rect ink = chinese.inkBounds();
  EXPECT_GT(ink.width(), 30);
  EXPECT_GE(ink.minY(), -1);
}

TEST(TextLayoutTest, BoldIsWiderAndMonospacedDigitsAreEven) {
  EXPECT_GT(TextLayout("Weight", style(14, FontWeight::Bold)).size().width,
            TextLayout("Weight", style(14)).size().width);
  TextStyle digits{FontDescriptor::monospacedDigit(14)};
  EXPECT_NEAR(TextLayout("111111", digits).size().width, TextLayout("888888", digits).size().width, 0.01);
}

TEST(TextLayoutTest, TruncationKeepsWithinTheWidth) {
  const std::string text = "a-very-long-project-folder-name-that-cannot-fit";
  for (TruncationMode m : {TruncationMode::Tail, TruncationMode::Middle, TruncationMode::Head}) {
    AttributedString s(text, style(12));
    s.paragraph.truncation = m;
    s.paragraph.wraps = false;
    TextLayout t(s, {.width = 80});
    EXPECT_TRUE(t.isTruncated());
    EXPECT_LE(t.size().width, 80.01);
    EXPECT_EQ(t.lineCount(), 1);
  }
  AttributedString fits("short", style(12));
  fits.paragraph.truncation = TruncationMode::Tail;
  EXPECT_FALSE(TextLayout(fits, {.width = 80}).isTruncated());
}

TEST(TextLayoutTest, WrapsAndLimitsLines) {
  AttributedString s("one two three four five six seven eight nine ten eleven twelve", style(12));
  TextLayout wrapped(s, {.width = 60});
  EXPECT_GT(wrapped.lineCount(), 3);
  EXPECT_LE(wrapped.size().width, 60.01);
  TextLayout two(s, {.width = 60, .maxLines = 2});
  EXPECT_EQ(two.lineCount(), 2);
  EXPECT_TRUE(two.isTruncated());
  EXPECT_LT(two.size().height, wrapped.size().height);
  // Without a width nothing wraps.
  EXPECT_EQ(TextLayout(s).lineCount(), 1);
}

TEST(TextLayoutTest, AlignmentTabsAndAttachments) {
  AttributedString centred("mid", style(12));
  centred.paragraph.alignment = TextAlignment::Center;
  centred.paragraph.wraps = false;
  TextLayout c(centred, {.width = 200});
  EXPECT_NEAR(c.logicalBounds().midX(), 100, 1);
  AttributedString right("end", style(12));
  right.paragraph.alignment = TextAlignment::Right;
  EXPECT_NEAR(TextLayout(right, {.width = 200}).logicalBounds().maxX(), 200, 1);

  AttributedString tabbed("a\tb", style(12));
  tabbed.paragraph.tabStops = {120};
  EXPECT_GT(TextLayout(tabbed).size().width, 120);

  AttributedString withImage("Idle ", style(16));
  auto moon = std::make_shared<Image>(30, 30, 2);
  withImage.appendAttachment({moon, Rect::make(0, -2, 15, 15)}, style(16));
  EXPECT_NEAR(TextLayout(withImage).size().width - TextLayout("Idle ", style(16)).size().width, 15, 0.5);
}

TEST(TextLayoutTest, InvalidUtf8IsReplacedNotRejected) {
  AttributedString s(std::string("ok\xff\xfe") + std::string(1, '\0') + "end", style(12));
  EXPECT_EQ(s.text(), "ok\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD" "end");
  EXPECT_EQ(AttributedString::sanitizeUtf8("\xC0\xAF"), "\xEF\xBF\xBD\xEF\xBF\xBD");  // overlong
  EXPECT_EQ(AttributedString::sanitizeUtf8("\xED\xA0\x80"), "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");  // surrogate
  EXPECT_EQ(AttributedString::sanitizeUtf8("会"), "会");
  EXPECT_GT(TextLayout(s).size().width, 0);
  // Runs merge while the style continues and split when it changes.
  AttributedString runs("a", style(12));
  runs.append("b", style(12)).append("c", style(13));
  ASSERT_EQ(runs.runs().size(), 2u);
  EXPECT_EQ(runs.runs()[0].length, 2u);
}

}  // namespace
}  // namespace gp
