#pragma once
// Unicode text helpers over UTF-8 strings. Invalid bytes never make these
// fail: each function says what it does with them.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace gp::text {

// U+0009-U+000D, U+0020, U+0085, U+00A0, U+1680, U+2000-U+200A, U+2028,
// U+2029, U+202F, U+205F and U+3000: the Unicode white space and line ends.
bool isWhiteSpaceOrNewline(char32_t c);

// Removes white space and line ends (as above) from both ends; inner
// characters and invalid bytes stay.
std::string trim(std::string_view s);

// Removes only spaces and tabs from both ends.
std::string trimSpacesAndTabs(std::string_view s);

// Splits at every line break: LF, CR, CR LF (one break), VT, FF, U+0085,
// U+2028 and U+2029. With Drop, empty lines are left out; with Keep every
// piece is returned, a text ending in a break giving an empty last one.
enum class EmptyLines { Drop, Keep };
std::vector<std::string> splitLines(std::string_view s, EmptyLines empty = EmptyLines::Drop);

// Lower case, one code point for another (İ gives "i" + U+0307). Covers
// ASCII, Latin-1, Latin Extended-A, the pinyin letters of Latin Extended-B,
// Latin Extended Additional (Vietnamese), Greek (with a final sigma at the
// end of a word), Cyrillic, Armenian and full-width Latin. Other scripts and
// invalid bytes pass through unchanged.
std::string toLower(std::string_view s);
char32_t toLower(char32_t c);

// Every invalid sequence becomes U+FFFD: one for each maximal part of a
// sequence that could have begun a character, one for each other stray byte.
// Overlong forms, surrogates and values past U+10FFFF are invalid.
std::string repairUtf8(std::string_view s);
bool isValidUtf8(std::string_view s);

// Number of code points, an invalid sequence counting as repairUtf8's U+FFFD would.
std::size_t utf8Length(std::string_view s);

// The first maxCodePoints code points (counted as utf8Length does), never
// cutting one in half; the bytes are kept as they stand.
std::string truncate(std::string_view s, std::size_t maxCodePoints);

void appendUtf8(std::string& out, char32_t c);

}  // namespace gp::text
