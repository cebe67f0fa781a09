/*
 * Puts text in double quotes, escapes quotes and backslashes within it, and refuses control
 * characters such as a newline.
 */
#include "platform/wayland/sway/SwayCommandText.h"

namespace gp::sway {

std::optional<std::string> quotedArgument(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return std::nullopt;
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  out += '"';
  return out;
}

}  // namespace gp::sway
