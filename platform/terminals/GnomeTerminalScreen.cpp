/*
 * Checks the prefix, then every character after it, rewriting separators in the same pass, so an
 * id is returned only once all of it has passed.
 */
#include "platform/terminals/GnomeTerminalScreen.h"

#include <cctype>

namespace gp::terminals {

std::optional<std::string> gnomeTerminalScreenId(std::string_view screenPath) {
  constexpr std::string_view prefix = "/org/gnome/Terminal/screen/";
  if (screenPath.substr(0, prefix.size()) != prefix) return std::nullopt;
  std::string id(screenPath.substr(prefix.size()));
  // A UUID: 8-4-4-4-12 hexadecimal digits, its dashes written as "_" in the path.
  if (id.size() != 36) return std::nullopt;
  for (size_t i = 0; i < id.size(); ++i) {
    // Groups of 8, 4, 4 and 4 digits put separators at 8, 13, 18 and 23.
    const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    if (dash) {
      if (id[i] != '_') return std::nullopt;
      id[i] = '-';
    } else if (!std::isxdigit(static_cast<unsigned char>(id[i]))) {
      return std::nullopt;
    }
  }
  return id;
}

}  // namespace gp::terminals
