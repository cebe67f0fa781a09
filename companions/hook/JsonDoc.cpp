#include "companions/hook/JsonDoc.h"

#include <limits>

namespace gp::hook {

// Recursive descent over the text; nodes are appended in document order, so a
// container's children follow it and `end` lets a reader skip a subtree.
class JsonParser {
 public:
  JsonParser(std::string_view in, JsonDoc& doc, int maxDepth) : in_(in), doc_(doc), maxDepth_(maxDepth) {}

  bool run() {
    skipSpace();
    if (!value(0)) return false;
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

  std::uint32_t push(Kind kind) {
    doc_.nodes_.push_back(JsonDoc::Node{kind, 0, 0, 0, 0});
    return static_cast<std::uint32_t>(doc_.nodes_.size() - 1);
  }

  void close(std::uint32_t index) { doc_.nodes_[index].end = static_cast<std::uint32_t>(doc_.nodes_.size()); }

  bool literal(std::string_view word, Kind kind) {
    if (in_.substr(pos_, word.size()) != word) return false;
    pos_ += word.size();
    close(push(kind));
    return true;
  }

  bool value(int depth) {
    if (pos_ >= in_.size()) return false;
    switch (in_[pos_]) {
      case '{': return object(depth + 1);
      case '[': return array(depth + 1);
      case '"': return string();
      case 't': return literal("true", Kind::True);
      case 'f': return literal("false", Kind::False);
      case 'n': return literal("null", Kind::Null);
      default: return number();
    }
  }

  bool object(int depth) {
    return container(depth, Kind::Object, '}', [&] {
      if (pos_ >= in_.size() || in_[pos_] != '"' || !string()) return false;
      skipSpace();
      if (pos_ >= in_.size() || in_[pos_] != ':') return false;
      ++pos_;
      skipSpace();
      return value(depth);
    });
  }

  bool array(int depth) {
    return container(depth, Kind::Array, ']', [&] { return value(depth); });
  }

  // An object or array: its opening character is at pos_; `member` reads one
  // element (a key and value for objects), separated by commas up to `closer`.
  template <typename Member>
  bool container(int depth, Kind kind, char closer, Member member) {
    if (depth > maxDepth_) return false;
    std::uint32_t self = push(kind);
    ++pos_;
    skipSpace();
    std::uint32_t count = 0;
    if (pos_ < in_.size() && in_[pos_] == closer) {
      ++pos_;
    } else {
      for (;;) {
        if (!member()) return false;
        ++count;
        skipSpace();
        if (pos_ >= in_.size()) return false;
        if (in_[pos_] == closer) { ++pos_; break; }
        if (in_[pos_] != ',') return false;
        ++pos_;
        skipSpace();
      }
    }
    doc_.nodes_[self].count = count;
    close(self);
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

  void appendCodePoint(std::string& out, unsigned c) {
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (c >> 18)));
      out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }

  bool escape(std::string& out) {
    if (pos_ >= in_.size()) return false;
    char c = in_[pos_++];
    switch (c) {
      case '"': out.push_back('"'); return true;
      case '\\': out.push_back('\\'); return true;
      case '/': out.push_back('/'); return true;
      case 'b': out.push_back('\b'); return true;
      case 'f': out.push_back('\f'); return true;
      case 'n': out.push_back('\n'); return true;
      case 'r': out.push_back('\r'); return true;
      case 't': out.push_back('\t'); return true;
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
    appendCodePoint(out, cp);
    return true;
  }

  bool string() {
    std::uint32_t self = push(Kind::String);
    ++pos_;
    std::string& out = doc_.text_;
    std::size_t start = out.size();
    for (;;) {
      // Copy the plain run up to the next quote, backslash or control byte.
      std::size_t run = pos_;
      while (run < in_.size()) {
        unsigned char c = static_cast<unsigned char>(in_[run]);
        if (c == '"' || c == '\\' || c < 0x20) break;
        ++run;
      }
      out.append(in_.data() + pos_, run - pos_);
      pos_ = run;
      if (pos_ >= in_.size()) return false;
      char c = in_[pos_];
      if (c == '"') { ++pos_; break; }
      if (c != '\\') return false;  // raw control characters are not allowed
      ++pos_;
      if (!escape(out)) return false;
    }
    auto& node = doc_.nodes_[self];
    node.offset = static_cast<std::uint32_t>(start);
    node.length = static_cast<std::uint32_t>(out.size() - start);
    close(self);
    return true;
  }

  bool digits() {
    std::size_t start = pos_;
    while (pos_ < in_.size() && in_[pos_] >= '0' && in_[pos_] <= '9') ++pos_;
    return pos_ > start;
  }

  bool number() {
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
    std::uint32_t self = push(Kind::Number);
    auto& node = doc_.nodes_[self];
    node.offset = static_cast<std::uint32_t>(doc_.text_.size());
    node.length = static_cast<std::uint32_t>(pos_ - start);
    doc_.text_.append(in_.data() + start, pos_ - start);
    close(self);
    return true;
  }

  std::string_view in_;
  JsonDoc& doc_;
  int maxDepth_;
  std::size_t pos_ = 0;
};

std::optional<JsonDoc> JsonDoc::parse(std::string_view text, int maxDepth) {
  // Offsets are 32-bit; the hook never reads anything near that size.
  if (text.size() >= std::numeric_limits<std::uint32_t>::max() / 2) return std::nullopt;
  JsonDoc doc;
  doc.text_.reserve(text.size());
  if (!JsonParser(text, doc, maxDepth).run()) return std::nullopt;
  return doc;
}

}  // namespace gp::hook
