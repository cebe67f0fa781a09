#include "platform/foundation/RelaxedJson.h"

namespace gp::json {

namespace {

bool space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

StrictText strictFromRelaxed(std::string_view in) {
  StrictText out;
  std::string& text = out.text;
  text.assign(in);
  const std::size_t n = text.size();
  // Where the last comma outside strings and comments is, while only blanks
  // and comments followed it: a bracket or brace next makes it a trailing one.
  std::size_t pendingComma = std::string::npos;
  bool inString = false;
  for (std::size_t i = 0; i < n; ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') {
        ++i;
      } else if (c == '"') {
        inString = false;
      }
      continue;
    }
    if (c == '/' && i + 1 < n && (text[i + 1] == '/' || text[i + 1] == '*')) {
      const bool line = text[i + 1] == '/';
      std::size_t end = line ? text.find('\n', i + 2) : text.find("*/", i + 2);
      // An unterminated block comment is left as it is: the parser reports it.
      if (!line && end == std::string::npos) break;
      end = end == std::string::npos ? n : (line ? end : end + 2);
      for (std::size_t j = i; j < end; ++j) {
        if (text[j] != '\n') text[j] = ' ';
      }
      out.relaxed = true;
      i = end - 1;
      continue;
    }
    if (space(c)) continue;
    if ((c == ']' || c == '}') && pendingComma != std::string::npos) {
      text[pendingComma] = ' ';
      out.relaxed = true;
    }
    pendingComma = c == ',' ? i : std::string::npos;
    if (c == '"') inString = true;
  }
  return out;
}

}  // namespace gp::json
