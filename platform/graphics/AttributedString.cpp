/*
 * Keeps the text and its runs in step: whatever adds bytes to text_ also adds a run, or lengthens
 * the last one, by the same count, so the runs cover the text in order without gaps. Plain text
 * passes through sanitizeUtf8 first, and run lengths count the cleaned bytes. resolved changes
 * only colours, so offsets stay valid.
 */
#include "platform/graphics/AttributedString.h"

namespace gp {

namespace {
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
constexpr std::string_view kObjectReplacement = "\xEF\xBF\xBC";

// Length of the valid UTF-8 sequence starting at s[i], or 0 when invalid.
size_t validSequence(std::string_view s, size_t i) {
  auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char c = byte(i);
  if (c == 0) return 0;
  if (c < 0x80) return 1;
  size_t n;
  unsigned int cp;
  // The lead byte gives the length and the top bits; each following byte adds six. C3 A9 becomes
  // (0x03 << 6) | 0x29 = U+00E9.
  if ((c & 0xE0) == 0xC0) n = 2, cp = c & 0x1F;
  else if ((c & 0xF0) == 0xE0) n = 3, cp = c & 0x0F;
  else if ((c & 0xF8) == 0xF0) n = 4, cp = c & 0x07;
  else return 0;
  if (i + n > s.size()) return 0;
  for (size_t k = 1; k < n; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (byte(i + k) & 0x3F);
  }
  // Overlong forms, surrogates and values past U+10FFFF are invalid.
  static constexpr unsigned int kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < kMin[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return n;
}
}  // namespace

std::string AttributedString::sanitizeUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    size_t n = validSequence(text, i);
    if (n == 0) {
      out += kReplacement;
      // Only one byte is skipped, so a valid character right after a bad byte survives. A cut-off
      // E2 82 gives two replacement characters.
      ++i;
    } else {
      out.append(text.substr(i, n));
      i += n;
    }
  }
  return out;
}

AttributedString AttributedString::resolved(Appearance appearance) const {
  AttributedString out = *this;
  for (TextRun& run : out.runs_) {
    if (run.style.darkColor && isDark(appearance)) run.style.color = *run.style.darkColor;
    // Cleared in the light appearance too, so resolving the result again changes nothing.
    run.style.darkColor.reset();
  }
  return out;
}

AttributedString& AttributedString::append(std::string_view text, const TextStyle& style) {
  std::string clean = sanitizeUtf8(text);
  if (clean.empty()) return *this;
  // Extend the last run when the style continues.
  if (!runs_.empty() && !runs_.back().attachment && runs_.back().style == style) {
    runs_.back().length += clean.size();
  } else {
    // The start is the text's size before the new bytes, so the run must be added before text_
    // grows.
    runs_.push_back({text_.size(), clean.size(), style, std::nullopt});
  }
  text_ += clean;
  return *this;
}

AttributedString& AttributedString::append(const AttributedString& other) {
  // Going run by run lets the first one merge with this string's last run. The other string's
  // paragraph style is not taken over.
  for (const TextRun& r : other.runs_) {
    if (r.attachment) {
      appendAttachment(*r.attachment, r.style);
    } else {
      append(std::string_view(other.text_).substr(r.start, r.length), r.style);
    }
  }
  return *this;
}

AttributedString& AttributedString::appendAttachment(TextAttachment attachment, const TextStyle& style) {
  runs_.push_back({text_.size(), kObjectReplacement.size(), style, std::move(attachment)});
  text_ += kObjectReplacement;
  return *this;
}

}  // namespace gp
