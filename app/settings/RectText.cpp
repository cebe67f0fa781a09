/*
 * Writes rectangles and sizes as braced text and reads rectangles back, treating braces, commas
 * and blanks alike as separators. The reader checks the numbers and not the punctuation, so "1 2 3
 * 4" is read as well as the written form.
 */
#include "app/settings/RectText.h"

#include <array>
#include <charconv>

namespace gp {

namespace {

std::string number(double v) {
  // The shortest exact form of a double takes at most 24 characters, so the buffer cannot run out.
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  if (ec != std::errc()) return "0";
  return std::string(buf, end);
}

bool separator(char c) { return c == '{' || c == '}' || c == ',' || c == ' ' || c == '\t'; }

}  // namespace

std::string rectToText(const Rect& r) {
  return "{{" + number(r.origin.x) + ", " + number(r.origin.y) + "}, {" + number(r.size.width) +
         ", " + number(r.size.height) + "}}";
}

std::string sizeToText(const Size& s) { return "{" + number(s.width) + ", " + number(s.height) + "}"; }

std::optional<Rect> rectFromText(std::string_view text) {
  std::array<double, 4> values{};
  std::size_t count = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    if (separator(text[i])) {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < text.size() && !separator(text[end])) ++end;
    std::string_view token = text.substr(i, end - i);
    // from_chars takes a minus sign but no plus. A lone "+" becomes an empty token and fails
    // below.
    if (token.front() == '+') token.remove_prefix(1);
    // A fifth number is refused here, before it could be stored past the end of the array.
    if (count == values.size() || token.empty()) return std::nullopt;
    auto [stop, ec] = std::from_chars(token.data(), token.data() + token.size(), values[count]);
    // The number must fill its token: "12px" stops at the "p" and rejects the whole text, as does
    // a value out of a double's range.
    if (ec != std::errc() || stop != token.data() + token.size()) return std::nullopt;
    ++count;
    i = end;
  }
  if (count != values.size()) return std::nullopt;
  return Rect::make(values[0], values[1], values[2], values[3]);
}

}  // namespace gp
