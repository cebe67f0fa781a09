#pragma once
// Character classes and user-perceived characters of Unicode text, as the
// text engine knows them. Pure functions, safe from any thread.
#include <cstddef>
#include <string>
#include <string_view>

namespace gp::unicode {

// A letter, mark or number of any script (general categories L*, M* and N*).
bool isAlphanumeric(char32_t c);
// A decimal digit of any script (general category Nd): "7", "٧", "７".
bool isDecimalDigit(char32_t c);
// A space separator (general category Zs, U+3000 included) or the tab; line
// breaks are not.
bool isSpaceOrTab(char32_t c);

// The code points of UTF-8 text; each invalid byte gives U+FFFD.
std::u32string scalars(std::string_view utf8);

// Without the spaces and tabs (as isSpaceOrTab) at either end.
std::string_view trimSpacesAndTabs(std::string_view utf8);

// Bytes of the first user-perceived character (extended grapheme cluster) of
// UTF-8 text: an emoji with its variation selector or modifiers, a letter with
// its combining marks. 0 for empty text; an invalid first byte counts alone.
std::size_t firstGraphemeLength(std::string_view utf8);

}  // namespace gp::unicode
