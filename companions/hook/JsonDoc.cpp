#include "companions/hook/JsonDoc.h"

#include <algorithm>
#include <limits>

namespace gp::hook {

// Recursive descent over the text; nodes are appended in document order, so a
// container's children follow it and `end` lets a reader skip a subtree.
// Every function reads one value and returns false when the text is no JSON;
// with `keep` false it only checks, keeping nothing.
class JsonParser {
 public:
  JsonParser(std::string_view in, JsonDoc& doc, const JsonDoc::Limits& limits)
      : in_(in), doc_(doc), limits_(limits), textRoom_(limits.maxTextBytes) {}

  bool run() {
    skipSpace();
    if (!value(0, true)) return false;
    skipSpace();
    return pos_ == in_.size();
  }

 private:
  using Kind = JsonDoc::Kind;

  void skipSpace() {
    while (pos_ < in_.size()) {
      char c = in_[pos_];
      if (c != ' ' && c != '\t' && c != '\n' && c != '\r') break;
      ++pos_;
    }
  }

  // False when the document would keep more nodes than it may.
  bool push(Kind kind, std::uint32_t& index) {
    if (doc_.nodes_.size() >= limits_.maxNodes) return false;
    doc_.nodes_.push_back(JsonDoc::Node{kind, false, 0, 0, 0, 0});
    index = static_cast<std::uint32_t>(doc_.nodes_.size() - 1);
    return true;
  }

  void close(std::uint32_t index) { doc_.nodes_[index].end = static_cast<std::uint32_t>(doc_.nodes_.size()); }

  bool literal(std::string_view word, Kind kind, bool keep) {
    if (in_.substr(pos_, word.size()) != word) return false;
    pos_ += word.size();
    std::uint32_t self = 0;
    if (keep) {
      if (!push(kind, self)) return false;
      close(self);
    }
    return true;
  }

  bool value(int depth, bool keep) {
    if (pos_ >= in_.size()) return false;
    switch (in_[pos_]) {
      case '{': return object(depth + 1, keep);
      case '[': return array(depth + 1, keep);
      case '"': return string(keep, false);
      case 't': return literal("true", Kind::True, keep);
      case 'f': return literal("false", Kind::False, keep);
      case 'n': return literal("null", Kind::Null, keep);
      default: return number(keep);
    }
  }

  bool object(int depth, bool keep) {
    return container(depth, Kind::Object, '}', keep, [&](bool keepMember) {
      if (pos_ >= in_.size() || in_[pos_] != '"' || !string(keepMember, true)) return false;
      skipSpace();
      if (pos_ >= in_.size() || in_[pos_] != ':') return false;
      ++pos_;
      skipSpace();
      return value(depth, keepMember);
    });
  }

  bool array(int depth, bool keep) {
    return container(depth, Kind::Array, ']', keep, [&](bool keepMember) { return value(depth, keepMember); });
  }

  // An object or array: its opening character is at pos_; `member` reads one
  // element (a key and value for objects), separated by commas up to `closer`.
  // One nested deeper than the limits keep is kept empty.
  template <typename Member>
  bool container(int depth, Kind kind, char closer, bool keep, Member member) {
    if (depth > limits_.maxDepth) return false;
    std::uint32_t self = 0;
    if (keep && !push(kind, self)) return false;
    const bool keepMembers = keep && depth <= limits_.keepDepth;
    ++pos_;
    skipSpace();
    std::uint32_t count = 0;
    if (pos_ < in_.size() && in_[pos_] == closer) {
      ++pos_;
    } else {
      for (;;) {
        if (!member(keepMembers)) return false;
        if (keepMembers) ++count;
        skipSpace();
        if (pos_ >= in_.size()) return false;
        if (in_[pos_] == closer) { ++pos_; break; }
        if (in_[pos_] != ',') return false;
        ++pos_;
        skipSpace();
      }
    }
    if (keep) {
      doc_.nodes_[self].count = count;
      close(self);
    }
    return true;
  }

  static int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }

  bool hex4(unsigned& out) {
    if (in_.size() - pos_ < 4) return false;
    out = 0;
    for (int i = 0; i < 4; ++i) {
      int d = hexDigit(in_[pos_ + static_cast<std::size_t>(i)]);
      if (d < 0) return false;
      out = out * 16 + static_cast<unsigned>(d);
    }
    pos_ += 4;
    return true;
  }

  // Decodes the escape after a backslash into `out` (at most four bytes).
  bool escape(char (&out)[4], std::size_t& n) {
    if (pos_ >= in_.size()) return false;
    char c = in_[pos_++];
    n = 1;
    switch (c) {
      case '"': out[0] = '"'; return true;
      case '\\': out[0] = '\\'; return true;
      case '/': out[0] = '/'; return true;
      case 'b': out[0] = '\b'; return true;
      case 'f': out[0] = '\f'; return true;
      case 'n': out[0] = '\n'; return true;
      case 'r': out[0] = '\r'; return true;
      case 't': out[0] = '\t'; return true;
      case 'u': break;
      default: return false;
    }
    unsigned cp = 0;
    if (!hex4(cp)) return false;
    if (cp >= 0xD800 && cp <= 0xDBFF) {
      // A high surrogate pairs with a following low one; alone it stands for
      // nothing, so it becomes the replacement character.
      unsigned low = 0;
      std::size_t save = pos_;
      if (in_.substr(pos_, 2) == "\\u" && (pos_ += 2, hex4(low)) && low >= 0xDC00 && low <= 0xDFFF) {
        cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
      } else {
        pos_ = save;
        cp = 0xFFFD;
      }
    } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
      cp = 0xFFFD;
    }
    n = encodeCodePoint(out, cp);
    return true;
  }

  static std::size_t encodeCodePoint(char (&out)[4], unsigned c) {
    if (c < 0x80) {
      out[0] = static_cast<char>(c);
      return 1;
    }
    if (c < 0x800) {
      out[0] = static_cast<char>(0xC0 | (c >> 6));
      out[1] = static_cast<char>(0x80 | (c & 0x3F));
      return 2;
    }
    if (c < 0x10000) {
      out[0] = static_cast<char>(0xE0 | (c >> 12));
      out[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out[2] = static_cast<char>(0x80 | (c & 0x3F));
      return 3;
    }
    out[0] = static_cast<char>(0xF0 | (c >> 18));
    out[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out[3] = static_cast<char>(0x80 | (c & 0x3F));
    return 4;
  }

  // How many bytes of data[0, n) fit in `room` without splitting a character
  // (a UTF-8 continuation byte never starts the part left out).
  static std::size_t wholeCharacters(const char* data, std::size_t n, std::size_t room) {
    if (n <= room) return n;
    std::size_t k = room;
    while (k > 0 && (static_cast<unsigned char>(data[k]) & 0xC0) == 0x80) --k;
    return k;
  }

  bool string(bool keep, bool isKey) {
    std::uint32_t self = 0;
    if (keep && !push(Kind::String, self)) return false;
    ++pos_;
    std::string& out = doc_.text_;
    const std::size_t start = out.size();
    // What this string may keep: a key its own bound, a value also what is
    // left of the text the document may keep.
    std::size_t room = !keep ? 0 : isKey ? limits_.maxKeyBytes : std::min(limits_.maxStringBytes, textRoom_);
    bool cut = false;
    auto add = [&](const char* data, std::size_t n) {
      if (cut || n == 0) return;
      std::size_t take = wholeCharacters(data, n, room);
      out.append(data, take);
      room -= take;
      if (take < n) cut = true;
    };
    for (;;) {
      // Copy the plain run up to the next quote, backslash or control byte.
      std::size_t run = pos_;
      while (run < in_.size()) {
        unsigned char c = static_cast<unsigned char>(in_[run]);
        if (c == '"' || c == '\\' || c < 0x20) break;
        ++run;
      }
      add(in_.data() + pos_, run - pos_);
      pos_ = run;
      if (pos_ >= in_.size()) return false;
      char c = in_[pos_];
      if (c == '"') { ++pos_; break; }
      if (c != '\\') return false;  // raw control characters are not allowed
      ++pos_;
      char decoded[4];
      std::size_t n = 0;
      if (!escape(decoded, n)) return false;
      add(decoded, n);  // one character: kept whole or not at all
    }
    if (keep) {
      auto& node = doc_.nodes_[self];
      node.offset = static_cast<std::uint32_t>(start);
      node.length = static_cast<std::uint32_t>(out.size() - start);
      node.cut = cut;
      if (!isKey) textRoom_ -= node.length;
      close(self);
    }
    return true;
  }

  bool digits() {
    std::size_t start = pos_;
    while (pos_ < in_.size() && in_[pos_] >= '0' && in_[pos_] <= '9') ++pos_;
    return pos_ > start;
  }

  bool number(bool keep) {
    std::size_t start = pos_;
    if (pos_ < in_.size() && in_[pos_] == '-') ++pos_;
    if (pos_ >= in_.size()) return false;
    if (in_[pos_] == '0') {
      ++pos_;
    } else if (!digits()) {
      return false;
    }
    if (pos_ < in_.size() && in_[pos_] == '.') {
      ++pos_;
      if (!digits()) return false;
    }
    if (pos_ < in_.size() && (in_[pos_] == 'e' || in_[pos_] == 'E')) {
      ++pos_;
      if (pos_ < in_.size() && (in_[pos_] == '+' || in_[pos_] == '-')) ++pos_;
      if (!digits()) return false;
    }
    if (!keep) return true;
    std::uint32_t self = 0;
    if (!push(Kind::Number, self)) return false;
    auto& node = doc_.nodes_[self];
    node.offset = static_cast<std::uint32_t>(doc_.text_.size());
    const std::size_t length = pos_ - start;
    // A literal longer than the text left to keep is kept as none: it reads
    // as no number rather than as a shorter one.
    if (length <= textRoom_) {
      node.length = static_cast<std::uint32_t>(length);
      doc_.text_.append(in_.data() + start, length);
      textRoom_ -= length;
    } else {
      node.cut = true;
    }
    close(self);
    return true;
  }

  std::string_view in_;
  JsonDoc& doc_;
  const JsonDoc::Limits& limits_;
  std::size_t textRoom_;  // what values may still keep
  std::size_t pos_ = 0;
};

std::optional<JsonDoc> JsonDoc::parse(std::string_view text, int maxDepth) {
  Limits limits;
  limits.maxDepth = maxDepth;
  return parse(text, limits);
}

std::optional<JsonDoc> JsonDoc::parse(std::string_view text, const Limits& limits) {
  // Offsets are 32-bit; the hook never reads anything near that size.
  if (text.size() >= std::numeric_limits<std::uint32_t>::max() / 2) return std::nullopt;
  JsonDoc doc;
  // Room for all it may keep at once, so the text never grows by copying
  // (pages not written to cost no memory). Nothing kept is longer than its
  // source text.
  constexpr std::size_t kMax = std::numeric_limits<std::size_t>::max();
  const std::size_t nodes = std::max<std::size_t>(limits.maxNodes, 1);
  const std::size_t keys = limits.maxKeyBytes > kMax / nodes ? kMax : limits.maxKeyBytes * nodes;
  const std::size_t bound = limits.maxTextBytes > kMax - keys ? kMax : limits.maxTextBytes + keys;
  doc.text_.reserve(std::min(text.size(), bound));
  if (!JsonParser(text, doc, limits).run()) return std::nullopt;
  return doc;
}

}  // namespace gp::hook
