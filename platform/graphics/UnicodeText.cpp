/*
 * Decodes UTF-8 one code point at a time with GLib, sorts code points by their general category,
 * and leaves the finding of character boundaries to Pango. Malformed bytes never stop the work:
 * they are replaced, left in place or counted singly, depending on the function.
 */
#include "platform/graphics/UnicodeText.h"

#include <pango/pango.h>

#include <optional>
#include <vector>

namespace gp::unicode {

namespace {

// The code point at the start of `s` and its length; none when invalid.
std::optional<std::pair<char32_t, std::size_t>> decodeAt(std::string_view s) {
  if (s.empty()) return std::nullopt;
  const gunichar c = g_utf8_get_char_validated(s.data(), static_cast<gssize>(s.size()));
  // GLib returns -1 for an invalid sequence and -2 for one cut short by the end of the text.
  if (c == static_cast<gunichar>(-1) || c == static_cast<gunichar>(-2)) return std::nullopt;
  const char* next = g_utf8_next_char(s.data());
  return std::pair{static_cast<char32_t>(c), static_cast<std::size_t>(next - s.data())};
}

}  // namespace

bool isAlphanumeric(char32_t c) {
  switch (g_unichar_type(c)) {
    case G_UNICODE_LOWERCASE_LETTER:
    case G_UNICODE_MODIFIER_LETTER:
    case G_UNICODE_OTHER_LETTER:
    case G_UNICODE_TITLECASE_LETTER:
    case G_UNICODE_UPPERCASE_LETTER:
    case G_UNICODE_SPACING_MARK:
    case G_UNICODE_ENCLOSING_MARK:
    case G_UNICODE_NON_SPACING_MARK:
    case G_UNICODE_DECIMAL_NUMBER:
    case G_UNICODE_LETTER_NUMBER:
    case G_UNICODE_OTHER_NUMBER:
      return true;
    default:
      return false;
  }
}

bool isDecimalDigit(char32_t c) { return g_unichar_type(c) == G_UNICODE_DECIMAL_NUMBER; }

bool isSpaceOrTab(char32_t c) {
  // The tab is a control character, not a space separator, so it needs its own test.
  return c == U'\t' || g_unichar_type(c) == G_UNICODE_SPACE_SEPARATOR;
}

std::u32string scalars(std::string_view utf8) {
  std::u32string out;
  while (!utf8.empty()) {
    if (auto step = decodeAt(utf8)) {
      out.push_back(step->first);
      utf8.remove_prefix(step->second);
    } else {
      out.push_back(U'\uFFFD');
      // Skipping a single byte lets decoding pick up again at the next valid character: 'a', 0xFF,
      // 'b' gives three code points, the middle one U+FFFD.
      utf8.remove_prefix(1);
    }
  }
  return out;
}

std::string_view trimSpacesAndTabs(std::string_view utf8) {
  while (auto step = decodeAt(utf8)) {
    if (!isSpaceOrTab(step->first)) break;
    utf8.remove_prefix(step->second);
  }
  while (!utf8.empty()) {
    // The last character starts at the last byte that is not a continuation byte.
    std::size_t start = utf8.size() - 1;
    while (start > 0 && (static_cast<unsigned char>(utf8[start]) & 0xC0) == 0x80) --start;
    auto step = decodeAt(utf8.substr(start));
    // The decoded character must end exactly at the end of the text. For a space followed by a
    // stray 0x80, the walk back reaches the space, but 0 + 1 is not 2, so nothing is cut.
    if (!step || start + step->second != utf8.size() || !isSpaceOrTab(step->first)) break;
    utf8.remove_suffix(utf8.size() - start);
  }
  return utf8;
}

std::size_t firstGraphemeLength(std::string_view utf8) {
  if (utf8.empty()) return 0;
  const char* begin = utf8.data();
  const char* validEnd = nullptr;
  // Only the valid prefix can be segmented; a bad first byte stands alone.
  g_utf8_validate(begin, static_cast<gssize>(utf8.size()), &validEnd);
  if (validEnd == begin) return 1;
  const glong chars = g_utf8_strlen(begin, validEnd - begin);
  // Pango describes the positions between characters, both ends included, hence one entry more
  // than there are characters.
  std::vector<PangoLogAttr> attrs(static_cast<std::size_t>(chars) + 1);
  pango_default_break(begin, static_cast<int>(validEnd - begin), nullptr, attrs.data(),
                      static_cast<int>(attrs.size()));
  const char* p = g_utf8_next_char(begin);
  // Entry i is the position before character i. For 'e', U+0301, 'x', entry 1 is no cursor
  // position and entry 2 is, so the result is 1 + 2 = 3 bytes.
  for (glong i = 1; i < chars && !attrs[static_cast<std::size_t>(i)].is_cursor_position; ++i) {
    p = g_utf8_next_char(p);
  }
  return static_cast<std::size_t>(p - begin);
}

}  // namespace gp::unicode
