#include "platform/x11/xcb/WindowTitleText.h"

#include <iconv.h>

#include <cerrno>
#include <cstdint>

#include "platform/foundation/Text.h"

namespace gp::x11 {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// One graphic set of COMPOUND_TEXT, as the escape sequences designate it.
struct CharSet {
  enum class Kind { Ascii, Latin1High, KanaHigh, Converted, Unknown };
  Kind kind = Kind::Ascii;
  const char* charset = nullptr;  // Converted: iconv's name, the bytes given with their high bit set
  int width = 1;                  // bytes per character
};

// ISO 8859 right halves by their final byte (ESC - F).
const char* iso8859(char final) {
  switch (final) {
    case 'B': return "ISO-8859-2";
    case 'C': return "ISO-8859-3";
    case 'D': return "ISO-8859-4";
    case 'F': return "ISO-8859-7";
    case 'G': return "ISO-8859-6";
    case 'H': return "ISO-8859-8";
    case 'L': return "ISO-8859-5";
    case 'M': return "ISO-8859-9";
    case 'b': return "ISO-8859-15";
    default: return nullptr;
  }
}

// Two-byte sets by their final byte (ESC $ ( F, ESC $ ) F), read through
// their EUC forms, whose bytes are the set's with the high bit set.
const char* twoByte(char final) {
  switch (final) {
    case 'A': return "EUC-CN";
    case 'B': return "EUC-JP";
    case 'C': return "EUC-KR";
    default: return nullptr;
  }
}

// Converts `bytes` of `charset` into UTF-8 at the end of `out`; a character
// it cannot read (`width` bytes) becomes U+FFFD.
void convert(const char* charset, std::string_view bytes, int width, std::string& out) {
  iconv_t cd = ::iconv_open("UTF-8", charset);
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    for (std::size_t i = 0; i < bytes.size(); i += static_cast<std::size_t>(width)) text::appendUtf8(out, kReplacement);
    return;
  }
  char* in = const_cast<char*>(bytes.data());
  std::size_t inLeft = bytes.size();
  char buffer[256];
  while (inLeft > 0) {
    char* to = buffer;
    std::size_t toLeft = sizeof buffer;
    const std::size_t r = ::iconv(cd, &in, &inLeft, &to, &toLeft);
    out.append(buffer, static_cast<std::size_t>(to - buffer));
    if (r != static_cast<std::size_t>(-1) || errno == E2BIG) continue;
    // Unreadable or cut short: one replacement for the character.
    text::appendUtf8(out, kReplacement);
    const std::size_t skip = std::min(inLeft, static_cast<std::size_t>(width));
    in += skip;
    inLeft -= skip;
  }
  ::iconv_close(cd);
}

class CompoundTextReader {
 public:
  explicit CompoundTextReader(std::string_view s) : s_(s) { gr_.kind = CharSet::Kind::Latin1High; }

  std::string read() {
    while (i_ < s_.size()) {
      const auto b = static_cast<std::uint8_t>(s_[i_]);
      if (b == 0x1B) {
        escape();
      } else if (b == 0x9B) {
        skipDirection();
      } else if (b < 0x20 || b == 0x7F) {
        flush();
        out_ += static_cast<char>(b);
        ++i_;
      } else if (b == 0x20) {
        flush();
        out_ += ' ';
        ++i_;
      } else if (b < 0x80) {
        graphic(gl_);
      } else if (b < 0xA0) {
        ++i_;  // other C1 controls carry nothing
      } else {
        graphic(gr_);
      }
    }
    flush();
    return std::move(out_);
  }

 private:
  // One character of `set` at i_.
  void graphic(const CharSet& set) {
    const auto b = static_cast<std::uint8_t>(s_[i_]);
    switch (set.kind) {
      case CharSet::Kind::Ascii:
        flush();
        out_ += static_cast<char>(b & 0x7F);
        ++i_;
        return;
      case CharSet::Kind::Latin1High:
        flush();
        text::appendUtf8(out_, b | 0x80);
        ++i_;
        return;
      case CharSet::Kind::KanaHigh: {
        flush();
        const std::uint8_t c = b & 0x7F;
        text::appendUtf8(out_, c >= 0x21 && c <= 0x5F ? char32_t(0xFF61 + (c - 0x21)) : kReplacement);
        ++i_;
        return;
      }
      case CharSet::Kind::Converted: {
        if (runCharset_ != set.charset) flush();
        runCharset_ = set.charset;
        runWidth_ = set.width;
        for (int k = 0; k < set.width && i_ < s_.size(); ++k, ++i_) run_ += static_cast<char>(s_[i_] | 0x80);
        return;
      }
      case CharSet::Kind::Unknown:
        flush();
        text::appendUtf8(out_, kReplacement);
        i_ = std::min(s_.size(), i_ + static_cast<std::size_t>(set.width));
        return;
    }
  }

  void flush() {
    if (run_.empty()) return;
    convert(runCharset_, run_, runWidth_, out_);
    run_.clear();
    runCharset_ = nullptr;
  }

  // ESC, its intermediate bytes and its final byte.
  void escape() {
    flush();
    std::size_t j = i_ + 1;
    std::string intermediate;
    while (j < s_.size() && s_[j] >= 0x20 && s_[j] <= 0x2F) intermediate += s_[j++];
    if (j >= s_.size()) {
      i_ = s_.size();
      return;
    }
    const char final = s_[j];
    i_ = j + 1;
    if (intermediate == "(") {
      // A 94-character set on the left: ASCII, or JIS X 0201's Roman half (ASCII near enough).
      gl_ = final == 'B' || final == 'J' ? CharSet{} : CharSet{CharSet::Kind::Unknown, nullptr, 1};
    } else if (intermediate == ")") {
      gr_ = final == 'I' ? CharSet{CharSet::Kind::KanaHigh, nullptr, 1} : CharSet{CharSet::Kind::Unknown, nullptr, 1};
    } else if (intermediate == "-") {
      if (final == 'A')
        gr_ = CharSet{CharSet::Kind::Latin1High, nullptr, 1};
      else if (const char* name = iso8859(final))
        gr_ = CharSet{CharSet::Kind::Converted, name, 1};
      else
        gr_ = CharSet{CharSet::Kind::Unknown, nullptr, 1};
    } else if (intermediate == "$(" || intermediate == "$)" || intermediate == "$") {
      const char* name = twoByte(final);
      const CharSet set = name ? CharSet{CharSet::Kind::Converted, name, 2} : CharSet{CharSet::Kind::Unknown, nullptr, 2};
      (intermediate == "$)" ? gr_ : gl_) = set;
    } else if (intermediate == "%" && final == 'G') {
      utf8Segment();
    } else if (intermediate == "%/") {
      extendedSegment();
    }
    // Any other sequence changes nothing we show.
  }

  // UTF-8 up to ESC % @ or the end.
  void utf8Segment() {
    const std::size_t end = s_.find("\x1b%@", i_);
    const std::string_view part = s_.substr(i_, end == std::string_view::npos ? std::string_view::npos : end - i_);
    out_ += text::repairUtf8(part);
    i_ = end == std::string_view::npos ? s_.size() : end + 3;
  }

  // ESC % / F M L, then M·128+L bytes (the set's name, STX, its text): not read.
  void extendedSegment() {
    if (i_ + 2 > s_.size()) {
      i_ = s_.size();
      return;
    }
    const auto m = static_cast<std::uint8_t>(s_[i_]), l = static_cast<std::uint8_t>(s_[i_ + 1]);
    const std::size_t length = (static_cast<std::size_t>(m & 0x7F) << 7) | (l & 0x7F);
    i_ = std::min(s_.size(), i_ + 2 + length);
    text::appendUtf8(out_, kReplacement);
  }

  // CSI, parameters, intermediates and a final byte: the text's direction.
  void skipDirection() {
    flush();
    ++i_;
    while (i_ < s_.size()) {
      const auto b = static_cast<std::uint8_t>(s_[i_++]);
      if (b >= 0x40 && b <= 0x7E) return;
    }
  }

  std::string_view s_;
  std::size_t i_ = 0;
  CharSet gl_, gr_;
  std::string out_;
  std::string run_;  // characters of one converted set, waiting for iconv
  const char* runCharset_ = nullptr;
  int runWidth_ = 1;
};

// Drops C0, DEL and C1 controls; tabs and line ends become one space each.
std::string withoutControls(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    const auto b = static_cast<std::uint8_t>(utf8[i]);
    if (b < 0x20 || b == 0x7F) {
      if (b == '\t' || b == '\n' || b == '\r') out += ' ';
      ++i;
      continue;
    }
    // U+0080-U+009F are C2 80 to C2 9F.
    if (b == 0xC2 && i + 1 < utf8.size() && static_cast<std::uint8_t>(utf8[i + 1]) <= 0x9F) {
      i += 2;
      continue;
    }
    out += utf8[i++];
  }
  return out;
}

}  // namespace

std::string compoundTextToUtf8(std::string_view bytes) { return CompoundTextReader(bytes).read(); }

std::string decodeWindowTitle(std::string_view bytes, TitleEncoding encoding) {
  std::string utf8;
  switch (encoding) {
    case TitleEncoding::Latin1:
      utf8.reserve(bytes.size() * 2);
      for (char c : bytes) text::appendUtf8(utf8, static_cast<std::uint8_t>(c));
      break;
    case TitleEncoding::Utf8: utf8 = text::repairUtf8(bytes); break;
    case TitleEncoding::CompoundText: utf8 = compoundTextToUtf8(bytes); break;
  }
  return text::truncate(withoutControls(utf8), kMaxTitleCodePoints);
}

}  // namespace gp::x11
