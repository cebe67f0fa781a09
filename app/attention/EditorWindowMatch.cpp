/*
 * Turns a working directory into folder names, deepest first, and looks for them in window titles.
 * The order of the names carries the priority, so the matcher needs them as folderComponents()
 * returns them.
 */
#include "app/attention/EditorWindowMatch.h"

#include <algorithm>

#include "app/core/model/TitleSegments.h"

namespace gp {
namespace {

std::string_view withoutTrailingSlashes(std::string_view path) {
  while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
  return path;
}

}  // namespace

std::vector<std::string> folderComponents(std::string_view cwd, std::string_view home) {
  std::vector<std::string> out;
  std::string_view path = withoutTrailingSlashes(cwd);
  // Only lengths are compared. With home "/home/me" (8), "/home/me/proj" (13) gives proj and then
  // stops at 8; "/srv/web/app" (12) gives app and stops at "/srv/web", also 8.
  const std::size_t homeLength = withoutTrailingSlashes(home).size();
  while (path.size() > homeLength && path != "/" && !path.empty()) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string_view::npos) {
      out.emplace_back(path);
      break;
    }
    out.emplace_back(path.substr(slash + 1));
    path = withoutTrailingSlashes(slash == 0 ? path.substr(0, 1) : path.substr(0, slash));
  }
  return out;
}

std::optional<std::uint32_t> matchProjectWindow(const std::vector<std::string>& components,
                                                const std::vector<WindowTitle>& windows) {
  // Names form the outer loop, so src in the last window beats its parent proj in the first.
  for (const std::string& component : components) {
    for (const WindowTitle& w : windows) {
      const auto segments = titleSegments(w.title);
      if (std::find(segments.begin(), segments.end(), component) != segments.end()) return w.wid;
    }
  }
  for (const std::string& component : components) {
    for (const WindowTitle& w : windows) {
      if (containsAsWholeName(w.title, component)) return w.wid;
    }
  }
  return std::nullopt;
}

}  // namespace gp
