#include "installer/window/FittedPath.h"

#include <vector>

#include "platform/ui/TextMeasure.h"

namespace gp::installer {

namespace {

std::vector<std::string> folders(const std::string& path) {
  std::vector<std::string> parts;
  std::string::size_type from = 0;
  while (true) {
    const auto slash = path.find('/', from);
    parts.push_back(path.substr(from, slash == std::string::npos ? std::string::npos : slash - from));
    if (slash == std::string::npos) return parts;
    from = slash + 1;
  }
}

}  // namespace

std::string fittedPath(const std::string& path, double width, const FontDescriptor& font) {
  auto fits = [&](const std::string& text) { return measureText(text, font).size.width <= width; };
  if (fits(path)) return path;
  const std::vector<std::string> parts = folders(path);
  // Too few folders to leave any out ("/a/b": "", "a", "b").
  if (parts.size() < 3) return path;
  std::string shortest = path;
  // Leave out 1, 2 … of the folders between the first and the last, those
  // nearest the last first.
  for (std::size_t dropped = 1; dropped + 2 <= parts.size(); ++dropped) {
    const std::size_t keptBefore = parts.size() - 1 - dropped;
    std::string text;
    for (std::size_t i = 0; i < keptBefore; ++i) text += parts[i] + "/";
    text += "\u2026/" + parts.back();
    shortest = text;
    if (fits(text)) return text;
  }
  return shortest;
}

}  // namespace gp::installer
