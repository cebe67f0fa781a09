// Colour text in both directions.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/graphics/ColorHex.h"

namespace gp {
namespace {

TEST(ColorHex, ParsesSixHexDigitsAfterTrimmingSpacesAndTabs) {
  struct Case {
    const char* text;
    std::optional<Color> expected;
  };
  const Color c1a2b3c{26 / 255.0, 43 / 255.0, 60 / 255.0, 1};
  const std::vector<Case> cases{
      {" #1a2B3c ", c1a2b3c},
      {"1a2B3c", c1a2b3c},
      {"\t#1A2B3C\t", c1a2b3c},
      {"#000000", Color{0, 0, 0, 1}},
      {"#FFFFFF", Color{1, 1, 1, 1}},
      {"#1a2b3", std::nullopt},      // five digits
      {"#1a2b3c4", std::nullopt},    // seven digits
      {"#1a2g3c", std::nullopt},     // not hexadecimal
      {"#1a2b3c\n", std::nullopt},   // a line break is not trimmed
      {"##1a2b3c", std::nullopt},    // only one number sign is dropped
      {"# 1a2b3c", std::nullopt},
      {"0x1a2b3c", std::nullopt},
      {"", std::nullopt},
      {"#", std::nullopt},
      {"+1a2b3c", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(colorFromHex(c.text), c.expected) << '"' << c.text << '"';
}

TEST(ColorHex, WritesUpperCaseRoundingHalvesAwayFromZero) {
  struct Case {
    Color c;
    const char* expected;
  };
  const std::vector<Case> cases{
      {Color::white(0.5), "#808080"},  // 127.5 rounds up
      {Color::rgb(26 / 255.0, 43 / 255.0, 60 / 255.0), "#1A2B3C"},
      {Color::rgb(1, 0, 0, 0.2), "#FF0000"},  // alpha is dropped
      {Color::rgb(0.002, 0.998, 0.5), "#01FE80"},
      {Color::rgb(1.4, -0.3, std::nan("")), "#FF0000"},  // out of range: clamped
  };
  for (const auto& c : cases) EXPECT_EQ(hexString(c.c), c.expected);
}

TEST(ColorHex, TextRoundTrips) {
  for (const char* text : {"#000000", "#7F8081", "#ABCDEF", "#FFFFFF"}) {
    auto c = colorFromHex(text);
    ASSERT_TRUE(c);
    EXPECT_EQ(hexString(*c), text);
  }
}

}  // namespace
}  // namespace gp
