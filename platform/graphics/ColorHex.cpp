/*
 * Converts colours to hex text and back through one byte per channel, so a round trip keeps each
 * component only to the nearest 1/255.
 */
#include "platform/graphics/ColorHex.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace gp {

namespace {

int channelByte(double v) {
  // std::round rounds halves away from zero: 127.5 becomes 128.
  double scaled = std::round(v * 255.0);
  if (!(scaled >= 0)) return 0;  // also catches NaN
  // Limited while still a double, since converting one too large for int is undefined.
  return static_cast<int>(std::min(scaled, 255.0));
}

int hexDigit(char ch) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
  if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
  return -1;
}

}  // namespace

std::string hexString(const Color& c) {
  // Exactly "#", six digits and the terminator; it suffices because channelByte stays within
  // 0…255.
  char buf[8];
  std::snprintf(buf, sizeof buf, "#%02X%02X%02X", channelByte(c.r), channelByte(c.g),
                channelByte(c.b));
  return buf;
}

std::optional<Color> colorFromHex(std::string_view text) {
  auto blank = [](char ch) { return ch == ' ' || ch == '\t'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  if (!text.empty() && text.front() == '#') text.remove_prefix(1);
  if (text.size() != 6) return std::nullopt;
  unsigned value = 0;
  for (char ch : text) {
    int d = hexDigit(ch);
    if (d < 0) return std::nullopt;
    // Six digits fill 24 bits, so this cannot overflow. "FF8000" gives bytes 255, 128 and 0.
    value = value * 16 + static_cast<unsigned>(d);
  }
  return Color{((value >> 16) & 0xFF) / 255.0, ((value >> 8) & 0xFF) / 255.0,
               (value & 0xFF) / 255.0, 1};
}

}  // namespace gp
