// Lower-casing for the scripts the app's texts and identifiers use.
#include "platform/foundation/Text.h"
#include "platform/foundation/Utf8Decoder.h"

namespace gp::text {
namespace {

using detail::decodeUtf8;

bool in(char32_t c, char32_t lo, char32_t hi) { return c >= lo && c <= hi; }

// Blocks where upper and lower case alternate, the upper one first at `lo`
// (even) or second (odd).
char32_t pairLower(char32_t c, char32_t lo, char32_t hi) {
  // The offset from lo decides: 0x100 gives 0x101, while 0x101 stays. hi must be a lower-case
  // letter, or the last result would fall outside the block.
  return in(c, lo, hi) && ((c - lo) % 2 == 0) ? c + 1 : c;
}

// Letters of the scripts covered here, for the final-sigma rule.
bool isCasedLetter(char32_t c) {
  // 0xD7 and 0xF7 are the multiplication and division signs, which sit among the letters.
  return in(c, 'A', 'Z') || in(c, 'a', 'z') || (in(c, 0xC0, 0x24F) && c != 0xD7 && c != 0xF7) ||
         in(c, 0x370, 0x3FF) || in(c, 0x400, 0x52F) || in(c, 0x531, 0x587) ||
         in(c, 0x1E00, 0x1EFF);
}

}  // namespace

char32_t toLower(char32_t c) {
  if (c < 0x80) return in(c, 'A', 'Z') ? c + 32 : c;
  if (c < 0x100) return (in(c, 0xC0, 0xDE) && c != 0xD7) ? c + 32 : c;
  if (c < 0x180) {
    // A single code point cannot carry the dot as well; the string overload handles U+0130 itself
    // before it gets here.
    if (c == 0x130) return 'i';
    if (c == 0x178) return 0xFF;
    // Capitals are odd in these two runs: 0x139 gives 0x13A. They must be tested before pairLower,
    // which would turn the lower-case 0x13A into 0x13B.
    if (in(c, 0x139, 0x148) || in(c, 0x179, 0x17E)) return (c % 2 == 1) ? c + 1 : c;
    // 0x138 has no capital but an even offset, so pairLower would wrongly turn it into 0x139.
    if (c == 0x131 || c == 0x138 || c == 0x149 || c == 0x17F) return c;
    return pairLower(c, 0x100, 0x177);
  }
  if (c < 0x250) {
    switch (c) {
      // Each of these digraphs has an upper-case and a title-case form, and both go to the same
      // lower-case one.
      case 0x1C4: case 0x1C5: return 0x1C6;
      case 0x1C7: case 0x1C8: return 0x1C9;
      case 0x1CA: case 0x1CB: return 0x1CC;
      case 0x1F1: case 0x1F2: return 0x1F3;
      case 0x1F4: return 0x1F5;
      default: break;
    }
    if (in(c, 0x1CD, 0x1DC)) return (c % 2 == 1) ? c + 1 : c;  // pinyin: ǍǏǑǓǕǗǙǛ
    if (in(c, 0x1DE, 0x1EF) || in(c, 0x1F8, 0x21F) || in(c, 0x222, 0x233)) {
      return (c % 2 == 0) ? c + 1 : c;
    }
    return c;
  }
  if (c < 0x400) {
    if (c == 0x386) return 0x3AC;
    if (in(c, 0x388, 0x38A)) return c + 37;
    if (c == 0x38C) return 0x3CC;
    if (in(c, 0x38E, 0x38F)) return c + 63;
    // 0x3A2 is unassigned and left out. 0x3A3 becomes the plain sigma 0x3C3, since the final form
    // depends on neighbours that only the string overload sees.
    if (in(c, 0x391, 0x3A1) || in(c, 0x3A3, 0x3AB)) return c + 32;
    return pairLower(c, 0x3D8, 0x3EF);
  }
  if (c < 0x530) {
    if (in(c, 0x400, 0x40F)) return c + 80;
    if (in(c, 0x410, 0x42F)) return c + 32;
    // The partner of 0x4C0 sits at the far end of its run, which puts the capitals between them on
    // odd values: 0x4C1 gives 0x4C2.
    if (c == 0x4C0) return 0x4CF;
    if (in(c, 0x4C1, 0x4CE)) return (c % 2 == 1) ? c + 1 : c;
    if (in(c, 0x460, 0x481)) return pairLower(c, 0x460, 0x481);
    if (in(c, 0x48A, 0x4BF)) return pairLower(c, 0x48A, 0x4BF);
    return pairLower(c, 0x4D0, 0x52F);
  }
  if (in(c, 0x531, 0x556)) return c + 48;
  if (in(c, 0x1E00, 0x1EFF)) {
    if (c == 0x1E9E) return 0xDF;
    if (in(c, 0x1E96, 0x1E9F)) return c;
    return (c % 2 == 0) ? c + 1 : c;
  }
  if (in(c, 0xFF21, 0xFF3A)) return c + 32;
  return c;
}

std::string toLower(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  char32_t previous = 0;
  for (std::size_t i = 0; i < s.size();) {
    const auto step = decodeUtf8(s, i);
    if (!step.valid) {
      out.append(s.substr(i, step.length));  // left for repairUtf8 to decide
      // Invalid bytes count as a word boundary, so a sigma right after them is not taken as final.
      previous = 0;
      i += step.length;
      continue;
    }
    const char32_t c = step.codePoint;
    i += step.length;
    if (c == 0x130) {
      out += "i\xCC\x87";  // İ keeps its dot as a combining mark
    } else if (c == 0x3A3) {
      // Σ ending a word is written ς.
      const bool after = isCasedLetter(previous);
      bool before = false;
      if (i < s.size()) {
        const auto next = decodeUtf8(s, i);
        before = next.valid && isCasedLetter(next.codePoint);
      }
      appendUtf8(out, after && !before ? 0x3C2 : 0x3C3);
    } else if (c < 0x80) {
      out += static_cast<char>(toLower(c));
    } else {
      appendUtf8(out, toLower(c));
    }
    previous = c;
  }
  return out;
}

}  // namespace gp::text
