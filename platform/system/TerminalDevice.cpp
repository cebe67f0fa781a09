/*
 * Turns a terminal's short name into its device path, letting through only short names of ASCII
 * letters and digits, so no slash, dot or space can reach the path.
 */
#include "platform/system/TerminalDevice.h"

namespace gp {

namespace {
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
}  // namespace

bool isPlainTerminalName(std::string_view name) {
  if (name.empty() || name.size() > 32) return false;
  for (char c : name)
    if (!isDigit(c) && !isLetter(c)) return false;
  return true;
}

std::optional<std::string> terminalDevicePath(std::string_view name) {
  if (!isPlainTerminalName(name)) return std::nullopt;
  // Pseudo-terminals live one folder down; the name dropped that slash.
  constexpr std::string_view pts = "pts";
  // Strictly longer, so a bare "pts" skips this branch and becomes /dev/pts; "ptsx" fails the
  // digit check and becomes /dev/ptsx.
  if (name.size() > pts.size() && name.substr(0, pts.size()) == pts) {
    std::string_view number = name.substr(pts.size());
    bool digits = true;
    for (char c : number) digits = digits && isDigit(c);
    if (digits) return "/dev/pts/" + std::string(number);
  }
  return "/dev/" + std::string(name);
}

}  // namespace gp
