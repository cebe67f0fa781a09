// Validation, repair, counting and cutting of UTF-8 text.
#include "platform/foundation/Text.h"
#include "platform/foundation/Utf8Decoder.h"

namespace gp::text {

using detail::decodeUtf8;

// Values that UTF-8 cannot carry become U+FFFD, so the appended bytes are well formed. U+20AC
// takes the three-byte branch and gives E2 82 AC.
void appendUtf8(std::string& out, char32_t c) {
  if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

std::string repairUtf8(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  std::size_t i = 0;
  while (i < s.size()) {
    // Copy valid runs whole; most text is valid.
    std::size_t j = i;
    while (j < s.size()) {
      const auto step = decodeUtf8(s, j);
      if (!step.valid) break;
      j += step.length;
    }
    out.append(s.substr(i, j - i));
    if (j == s.size()) break;
    out += "\xEF\xBF\xBD";
    // Skips only the bytes the decoder consumed before the fault, so the byte that broke the
    // sequence is looked at again. E2 82 followed by 'A' becomes one U+FFFD and the 'A' is kept.
    i = j + decodeUtf8(s, j).length;
  }
  return out;
}

bool isValidUtf8(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    const auto step = decodeUtf8(s, i);
    if (!step.valid) return false;
    i += step.length;
  }
  return true;
}

// A malformed sequence counts as one, so the result equals the length of the repaired text.
std::size_t utf8Length(std::string_view s) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < s.size(); ++n) i += decodeUtf8(s, i).length;
  return n;
}

// Cuts only between decoding steps: 2 code points of "héllo" are 3 bytes. Malformed bytes are
// copied as they are, and a combining mark may be parted from its letter.
std::string truncate(std::string_view s, std::size_t maxCodePoints) {
  std::size_t i = 0;
  for (std::size_t n = 0; n < maxCodePoints && i < s.size(); ++n) i += decodeUtf8(s, i).length;
  return std::string(s.substr(0, i));
}

}  // namespace gp::text
