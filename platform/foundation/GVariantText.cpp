/*
 * Writes strings and string lists as quoted GVariant text and reads such text back, so that what
 * the writers produce parses to the same values. The parsers move a string_view along the input,
 * each helper taking what it consumed off the front, while the full input is kept for error
 * messages. Input must be used up entirely, apart from surrounding spaces.
 */
#include "platform/foundation/GVariantText.h"

#include <cerrno>
#include <string_view>

namespace gp {

std::string gvariantString(const std::string& text) {
  std::string out = "'";
  for (char c : text) {
    // Only the delimiter and the escape character need a backslash: it's becomes 'it\'s', while
    // double quotes and newlines go out as they are.
    if (c == '\'' || c == '\\') out += '\\';
    out += c;
  }
  return out + "'";
}

std::string gvariantStringList(const std::vector<std::string>& items) {
  // With no item to show the element type, an empty list has to state it.
  if (items.empty()) return "@as []";
  std::string out = "[";
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i) out += ", ";
    out += gvariantString(items[i]);
  }
  return out + "]";
}

namespace {

void skipSpaces(std::string_view& s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\n' || s.front() == '\t')) s.remove_prefix(1);
}

// One quoted string at the front of `s`, taken off it.
Expected<std::string> readQuoted(std::string_view& s, const std::string& input) {
  if (s.empty() || (s.front() != '\'' && s.front() != '"')) return makeError("not a string: " + input, EINVAL);
  const char quote = s.front();
  s.remove_prefix(1);
  std::string item;
  while (!s.empty()) {
    char c = s.front();
    s.remove_prefix(1);
    // Only the quote that opened the string ends it, so "it's" keeps its apostrophe.
    if (c == quote) return item;
    if (c == '\\') {
      // Only the escapes that keep the text as it is: anything else could
      // not be written back unchanged, and the list holds the user's paths.
      if (s.empty() || (s.front() != '\'' && s.front() != '"' && s.front() != '\\')) {
        return makeError("an escape this list cannot keep: " + input, EINVAL);
      }
      c = s.front();
      s.remove_prefix(1);
    }
    // An escaped character lands here without the quote test, so \' adds an apostrophe instead of
    // ending the string.
    item += c;
  }
  return makeError("an unfinished string: " + input, EINVAL);
}

}  // namespace

Expected<std::string> parseGVariantString(const std::string& input) {
  std::string_view s = input;
  skipSpaces(s);
  auto text = readQuoted(s, input);
  if (!text) return text.error();
  skipSpaces(s);
  if (!s.empty()) return makeError("text after the string: " + input, EINVAL);
  return text;
}

Expected<std::vector<std::string>> parseGVariantStringList(const std::string& input) {
  std::string_view s = input;
  skipSpaces(s);
  if (s.starts_with("@as")) s.remove_prefix(3);
  skipSpaces(s);
  if (s.empty() || s.front() != '[') return makeError("not a list of strings: " + input, EINVAL);
  s.remove_prefix(1);
  std::vector<std::string> out;
  skipSpaces(s);
  // The empty list is settled here because the loop below demands an item on each pass.
  if (!s.empty() && s.front() == ']') {
    s.remove_prefix(1);
    skipSpaces(s);
    if (!s.empty()) return makeError("text after the list: " + input, EINVAL);
    return out;
  }
  while (true) {
    skipSpaces(s);
    auto item = readQuoted(s, input);
    if (!item) return item.error();
    out.push_back(std::move(*item));
    skipSpaces(s);
    if (!s.empty() && s.front() == ',') {
      // Another item must follow a comma, so ['a',] fails in readQuoted.
      s.remove_prefix(1);
      continue;
    }
    if (!s.empty() && s.front() == ']') {
      s.remove_prefix(1);
      skipSpaces(s);
      if (!s.empty()) return makeError("text after the list: " + input, EINVAL);
      return out;
    }
    return makeError("not a list of strings: " + input, EINVAL);
  }
}

}  // namespace gp
