// Trimming and line splitting.
#include "platform/foundation/Text.h"
#include "platform/foundation/Utf8Decoder.h"

namespace gp::text {

using detail::decodeUtf8;

bool isWhiteSpaceOrNewline(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
         c == 0x205F || c == 0x3000;
}

std::string trim(std::string_view s) {
  std::size_t begin = 0;
  while (begin < s.size()) {
    const auto step = decodeUtf8(s, begin);
    if (!step.valid || !isWhiteSpaceOrNewline(step.codePoint)) break;
    begin += step.length;
  }
  std::size_t end = s.size();
  while (end > begin) {
    // Back up to the lead byte of the last character, then decode it forward.
    std::size_t lead = end - 1;
    // Steps back over at most three continuation bytes, as a character has four bytes at most. For
    // "a" followed by E3 80 80 (U+3000), end is 4 and lead goes from 3 to 1; decoding there gives
    // length 3, which lands on end again.
    while (lead > begin && end - lead < 4 && (static_cast<unsigned char>(s[lead]) & 0xC0) == 0x80) {
      --lead;
    }
    const auto step = decodeUtf8(s, lead);
    // A character that stops short of end has stray bytes after it; those must stay, so trimming
    // ends here.
    if (!step.valid || lead + step.length != end || !isWhiteSpaceOrNewline(step.codePoint)) break;
    end = lead;
  }
  return std::string(s.substr(begin, end - begin));
}

std::string trimSpacesAndTabs(std::string_view s) {
  const auto begin = s.find_first_not_of(" \t");
  if (begin == std::string_view::npos) return {};
  const auto end = s.find_last_not_of(" \t");
  return std::string(s.substr(begin, end - begin + 1));
}

namespace {

// Length in bytes of the line break starting at i, or 0. The multi-byte
// breaks cannot occur inside another character, so bytes can be matched.
std::size_t breakAt(std::string_view s, std::size_t i) {
  const auto c = static_cast<unsigned char>(s[i]);
  const auto next = [&](std::size_t k) {
    // Past the end this gives 0, which matches no break byte, so a CR or a cut-off sequence at the
    // end of the text needs no check of its own.
    return i + k < s.size() ? static_cast<unsigned char>(s[i + k]) : 0;
  };
  // Taking CR LF together keeps "a\r\nb" at two lines, with no empty one between them under Keep.
  if (c == '\r') return next(1) == '\n' ? 2 : 1;
  if (c >= 0x0A && c <= 0x0C) return 1;
  if (c == 0xC2 && next(1) == 0x85) return 2;
  if (c == 0xE2 && next(1) == 0x80 && (next(2) == 0xA8 || next(2) == 0xA9)) return 3;
  return 0;
}

}  // namespace

std::vector<std::string> splitLines(std::string_view s, EmptyLines empty) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  const auto emit = [&](std::size_t end) {
    if (end > start || empty == EmptyLines::Keep) lines.emplace_back(s.substr(start, end - start));
  };
  for (std::size_t i = 0; i < s.size();) {
    const std::size_t len = breakAt(s, i);
    if (len == 0) {
      ++i;
      continue;
    }
    emit(i);
    i += len;
    start = i;
  }
  // The last piece has no break after it. Under Keep, "a\n" gives "a" and "", and an empty text
  // gives one empty line.
  emit(s.size());
  return lines;
}

}  // namespace gp::text
