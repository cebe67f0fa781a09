/*
 * Turns a desktop's decoration layout string into the close and minimize buttons for the left and
 * right of a title bar, cutting it at the first colon and then at commas.
 */
#include "platform/ui/WindowButtonLayout.h"

#include <algorithm>
#include <optional>

namespace gp {
namespace {

std::optional<WindowButton> buttonNamed(std::string_view name) {
  while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  if (name == "close") return WindowButton::Close;
  if (name == "minimize") return WindowButton::Minimize;
  return std::nullopt;  // menu, appmenu, icon, maximize, spacer, …
}

// The buttons one side names, each once.
std::vector<WindowButton> side(std::string_view names, std::vector<WindowButton>& seen) {
  std::vector<WindowButton> out;
  while (true) {
    const size_t comma = names.find(',');
    if (auto b = buttonNamed(names.substr(0, comma)); b && std::find(seen.begin(), seen.end(), *b) == seen.end()) {
      out.push_back(*b);
      seen.push_back(*b);
    }
    if (comma == std::string_view::npos) break;
    names.remove_prefix(comma + 1);
  }
  return out;
}

}  // namespace

WindowButtonLayout WindowButtonLayout::standard() {
  return {{}, {WindowButton::Minimize, WindowButton::Close}};
}

WindowButtonLayout WindowButtonLayout::fromDecorationLayout(std::string_view layout) {
  const size_t colon = layout.find(':');
  // Shared by both sides, so the left, parsed first, wins a repeated button:
  // "close:minimize,close" gives Close on the left and just Minimize on the right.
  std::vector<WindowButton> seen;
  WindowButtonLayout out;
  out.left = side(layout.substr(0, colon), seen);
  // Without a colon, substr(0, npos) above has already taken the whole string for the left side.
  if (colon != std::string_view::npos) out.right = side(layout.substr(colon + 1), seen);
  if (seen.empty()) return standard();
  return out;
}

}  // namespace gp
