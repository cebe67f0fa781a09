/*
 * Turns text from outside into one line fit for a log. The area and text are joined first, then
 * the plain ASCII run at the front is copied as it stands and the rest is decoded character by
 * character, each one kept, escaped or replaced.
 */
#include "platform/foundation/SystemLog.h"

#include <cstdio>

#include "platform/foundation/Utf8Decoder.h"

namespace gp {
namespace {

// Bytes from 0x80 up fail too, so the fast path stops where decoding must begin.
bool plainByte(unsigned char b) { return b >= 0x20 && b < 0x7F && b != '\\'; }

void appendEscaped(std::string& out, char32_t c) {
  char buf[16];
  switch (c) {
    case '\\': out += "\\\\"; return;
    case '\n': out += "\\n"; return;
    case '\r': out += "\\r"; return;
    case '\t': out += "\\t"; return;
    default: break;
  }
  if (c < 0x80) {
    std::snprintf(buf, sizeof buf, "\\x%02X", static_cast<unsigned>(c));
  } else {
    std::snprintf(buf, sizeof buf, "\\u%04X", static_cast<unsigned>(c));
  }
  out += buf;
}

bool needsEscape(char32_t c) {
  return c < 0x20 || c == 0x7F || c == '\\' || (c >= 0x80 && c <= 0x9F) || c == 0x2028 || c == 0x2029;
}

}  // namespace

std::string SystemLog::compose(std::string_view area, std::string_view text) {
  std::string line;
  line.reserve(area.size() + 1 + text.size());
  line += area;
  if (!area.empty() && !text.empty()) line += ' ';
  line += text;
  return line;
}

std::string SystemLog::printable(std::string_view line) {
  std::size_t i = 0;
  while (i < line.size() && plainByte(static_cast<unsigned char>(line[i]))) ++i;
  if (i == line.size()) return std::string(line);  // the usual line: plain ASCII
  std::string out;
  out.reserve(line.size() + 16);
  out.append(line.substr(0, i));
  while (i < line.size()) {
    const auto step = text::detail::decodeUtf8(line, i);
    if (!step.valid) {
      out += "\xEF\xBF\xBD";
    } else if (needsEscape(step.codePoint)) {
      appendEscaped(out, step.codePoint);
    } else {
      out.append(line.substr(i, step.length));
    }
    i += step.length;
  }
  return out;
}

}  // namespace gp
