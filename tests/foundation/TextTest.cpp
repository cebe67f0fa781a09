#include "platform/foundation/Text.h"

#include <gtest/gtest.h>

namespace gp::text {
namespace {

using Lines = std::vector<std::string>;

TEST(TextTest, TrimRemovesUnicodeWhiteSpaceAndLineEnds) {
  struct Case {
    std::string in, want;
  };
  const Case cases[] = {
      {"", ""},
      {"   ", ""},
      {"  a b  ", "a b"},
      {"\t\n\r\v\f word \r\n", "word"},
      {"\xC2\xA0nbsp\xC2\xA0", "nbsp"},                          // U+00A0
      {"\xE2\x80\xA8x\xE2\x80\xA9", "x"},                        // U+2028, U+2029
      {"\xC2\x85x\xE3\x80\x80", "x"},                            // U+0085, U+3000
      {"\xE2\x80\x83x\xE2\x80\xAF\xE2\x81\x9F", "x"},            // U+2003, U+202F, U+205F
      {"\xE2\x80\x8Bx", "\xE2\x80\x8Bx"},                        // U+200B is not white space
      {"a\xC2\xA0\xC2\xA0" "b", "a\xC2\xA0\xC2\xA0" "b"},        // inner ones stay
      {" \xC3\xA9t\xC3\xA9 ", "\xC3\xA9t\xC3\xA9"},              // multi-byte ends survive
      {" \xFF x \x85", "\xFF x \x85"},                           // invalid bytes stop trimming
      {" \xE4\xB8\xAD\xE6\x96\x87\n", "\xE4\xB8\xAD\xE6\x96\x87"},
  };
  for (const auto& c : cases) EXPECT_EQ(trim(c.in), c.want) << c.in;

  EXPECT_EQ(trimSpacesAndTabs(" \t a\nb \t "), "a\nb");
  EXPECT_EQ(trimSpacesAndTabs("\n a \n"), "\n a \n");
  EXPECT_EQ(trimSpacesAndTabs(" \t "), "");
}

TEST(TextTest, SplitLinesAtEveryKindOfBreak) {
  struct Case {
    std::string in;
    Lines dropped, kept;
  };
  const Case cases[] = {
      {"", {}, {""}},
      {"one", {"one"}, {"one"}},
      {"a\nb\rc\r\nd", {"a", "b", "c", "d"}, {"a", "b", "c", "d"}},
      {"a\vb\fc", {"a", "b", "c"}, {"a", "b", "c"}},
      {"a\xC2\x85" "b\xE2\x80\xA8" "c\xE2\x80\xA9" "d", {"a", "b", "c", "d"}, {"a", "b", "c", "d"}},
      {"a\n\nb\n", {"a", "b"}, {"a", "", "b", ""}},
      {"\r\n\r\n", {}, {"", "", ""}},
      {"a\n\rb", {"a", "b"}, {"a", "", "b"}},  // LF then CR is two breaks
      {"\xE2\x80\xA7x", {"\xE2\x80\xA7x"}, {"\xE2\x80\xA7x"}},  // U+2027 is no break
      {"x\xC2", {"x\xC2"}, {"x\xC2"}},  // a cut-off sequence at the end is kept
  };
  for (const auto& c : cases) {
    EXPECT_EQ(splitLines(c.in), c.dropped) << c.in;
    EXPECT_EQ(splitLines(c.in, EmptyLines::Keep), c.kept) << c.in;
  }
}

TEST(TextTest, ToLowerCoversCommonScripts) {
  struct Case {
    std::string in, want;
  };
  const Case cases[] = {
      {"Mixed-CASE-4", "mixed-case-4"},
      {"\xC3\x80\xC3\x89\xC3\x96\xC3\x98\xC3\x9E\xC3\x97", "\xC3\xA0\xC3\xA9\xC3\xB6\xC3\xB8\xC3\xBE\xC3\x97"},
      {"\xC3\x9F", "\xC3\x9F"},                      // ß stays
      {"\xC5\x81\xC3\x93\xC5\xB9", "\xC5\x82\xC3\xB3\xC5\xBA"},  // ŁÓŹ
      {"\xC5\xB8", "\xC3\xBF"},                      // Ÿ
      {"\xC4\xB0", "i\xCC\x87"},                     // İ keeps its dot
      {"\xC7\x8D\xC7\x93", "\xC7\x8E\xC7\x94"},      // pinyin Ǎ Ǔ
      {"\xE1\xBA\xA0\xE1\xBB\xB2", "\xE1\xBA\xA1\xE1\xBB\xB3"},  // Vietnamese Ạ Ỳ
      {"\xCE\x91\xCE\x98\xCE\x89\xCE\x8C", "\xCE\xB1\xCE\xB8\xCE\xAE\xCF\x8C"},  // ΑΘΉΌ
      {"\xCE\x9F\xCE\x94\xCE\x9F\xCE\xA3", "\xCE\xBF\xCE\xB4\xCE\xBF\xCF\x82"},  // ΟΔΟΣ: final ς
      {"\xCE\xA3\xCE\x91", "\xCF\x83\xCE\xB1"},      // ΣΑ: Σ starting a word is σ
      {"\xCE\xA3", "\xCF\x83"},
      {"\xD0\x9F\xD0\xA0\xD0\x98\xD0\x92\xD0\x95\xD0\xA2 \xD0\x81\xD0\x89",
       "\xD0\xBF\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 \xD1\x91\xD1\x99"},  // ПРИВЕТ ЁЉ
      {"\xD4\xB1", "\xD5\xA1"},                      // Armenian Ա
      {"\xEF\xBC\xA1\xEF\xBC\xBA", "\xEF\xBD\x81\xEF\xBD\x9A"},  // full-width Ａ Ｚ
      {"\xE4\xB8\xAD\xE6\x96\x87 \xF0\x9F\x98\x80", "\xE4\xB8\xAD\xE6\x96\x87 \xF0\x9F\x98\x80"},
      {"A\xFF" "B\xC3", "a\xFF" "b\xC3"},           // invalid bytes pass through
  };
  for (const auto& c : cases) EXPECT_EQ(toLower(c.in), c.want) << c.in;
  EXPECT_EQ(toLower(U'Ж'), U'ж');
  EXPECT_EQ(toLower(U'7'), U'7');
}

TEST(TextTest, RepairUtf8ReplacesEachMaximalBadPart) {
  const std::string R = "\xEF\xBF\xBD";
  struct Case {
    std::string in, want;
  };
  const Case cases[] = {
      {"plain", "plain"},
      {"\xE4\xB8\xAD\xF0\x9F\x98\x80", "\xE4\xB8\xAD\xF0\x9F\x98\x80"},
      {"a\x80" "b", "a" + R + "b"},               // stray continuation byte
      {"\xC3", R},                                // cut off at the end
      {"\xE2\x82" "A", R + "A"},                  // cut short: one replacement
      {"\xF0\x9F\x98", R},
      {"\xC0\x80", R + R},                        // overlong NUL
      {"\xC1\xBF", R + R},
      {"\xE0\x80\x80", R + R + R},                // overlong three-byte
      {"\xF0\x80\x80\x80", R + R + R + R},
      {"\xED\xA0\x80", R + R + R},                // surrogate U+D800
      {"\xF4\x90\x80\x80", R + R + R + R},        // past U+10FFFF
      {"\xF5\xFF\xFE", R + R + R},
      {std::string("a\0b", 3), std::string("a\0b", 3)},
      {"\xEF\xBF\xBD", "\xEF\xBF\xBD"},
      {"\xED\x9F\xBF\xEE\x80\x80\xF4\x8F\xBF\xBF", "\xED\x9F\xBF\xEE\x80\x80\xF4\x8F\xBF\xBF"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(repairUtf8(c.in), c.want) << c.in;
    EXPECT_TRUE(isValidUtf8(repairUtf8(c.in)));
    EXPECT_EQ(isValidUtf8(c.in), c.in == c.want) << c.in;
  }
}

TEST(TextTest, LengthAndTruncationCountCodePoints) {
  const std::string mixed = "a\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80";  // a é 中 😀
  EXPECT_EQ(utf8Length(""), 0u);
  EXPECT_EQ(utf8Length(mixed), 4u);
  EXPECT_EQ(utf8Length("\xE2\x82" "A\x80"), 3u);  // as repairUtf8 would count
  EXPECT_EQ(utf8Length("\xE2\x82" "A\x80"), utf8Length(repairUtf8("\xE2\x82" "A\x80")));

  const std::pair<std::size_t, std::string> cuts[] = {
      {0, ""}, {1, "a"}, {2, "a\xC3\xA9"}, {3, "a\xC3\xA9\xE4\xB8\xAD"}, {4, mixed}, {99, mixed},
  };
  for (const auto& [n, want] : cuts) EXPECT_EQ(truncate(mixed, n), want) << n;
  EXPECT_EQ(truncate("\xFF\xFEz", 2), "\xFF\xFE");  // bad bytes are kept, one per count

  std::string out;
  for (char32_t c : {U'A', U'\u00E9', U'\u4E2D', U'\U0001F600', char32_t{0xD800}, char32_t{0x110000}}) {
    appendUtf8(out, c);
  }
  EXPECT_EQ(out, "A\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80\xEF\xBF\xBD\xEF\xBF\xBD");
}

}  // namespace
}  // namespace gp::text
