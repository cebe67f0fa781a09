#pragma once
// A window's title as its property holds it, made into text fit to keep,
// show and log: decoded by the property's type (STRING is Latin-1,
// UTF8_STRING is UTF-8 with bad bytes repaired, COMPOUND_TEXT is read
// segment by segment), every control character gone (tabs and line ends
// become spaces), at most kMaxTitleCodePoints long. Pure; private to this
// floor.
#include <cstddef>
#include <string>
#include <string_view>

namespace gp::x11 {

enum class TitleEncoding {
  Latin1,        // STRING
  Utf8,          // UTF8_STRING, and any type we do not know
  CompoundText,  // COMPOUND_TEXT
};

inline constexpr std::size_t kMaxTitleCodePoints = 512;

std::string decodeWindowTitle(std::string_view bytes, TitleEncoding encoding);

// COMPOUND_TEXT as UTF-8: ASCII and Latin-1 as the text starts; the other
// ISO 8859 right halves, GB 2312, JIS X 0208 and KS C 5601 where they are
// designated; UTF-8 between ESC % G and ESC % @. A character of any other
// set, and each extended segment, becomes one U+FFFD. Controls stay (the
// caller strips them); direction marks and escape sequences go.
std::string compoundTextToUtf8(std::string_view bytes);

}  // namespace gp::x11
