/*
 * Finds the dpi in the resource text and turns it into a drawing scale; a missing dpi passes
 * through as none and ends as scale 1.
 */
#include "platform/x11/X11Resources.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/foundation/Text.h"

namespace gp {

std::optional<double> xftDpi(std::string_view resources) {
  // The last valid Xft.dpi wins, while a *dpi counts only if nothing was found before it.
  std::optional<double> found;
  size_t start = 0;
  while (start <= resources.size()) {
    size_t end = resources.find('\n', start);
    std::string_view line = resources.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    start = end == std::string_view::npos ? resources.size() + 1 : end + 1;
    size_t colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    std::string name = text::trim(line.substr(0, colon));
    if (name != "Xft.dpi" && name != "*dpi") continue;
    std::string value = text::trim(line.substr(colon + 1));
    double dpi = 0;
    auto [ptr, ec] = std::from_chars(value.data(), value.data() + value.size(), dpi);
    // The whole value must be a number: "192x" is skipped and leaves an earlier find in place.
    if (ec != std::errc() || ptr != value.data() + value.size() || !(dpi > 0) || !std::isfinite(dpi)) continue;
    // The more specific name wins over the wildcard.
    if (name == "Xft.dpi" || !found) found = dpi;
  }
  return found;
}

double scaleForDpi(std::optional<double> dpi) {
  if (!dpi) return 1;
  // Quarter steps: a dpi a little off 192 still draws on whole pixels at 2x.
  double scale = std::round(*dpi / 96 * 4) / 4;
  // 110 dpi rounds to 1.25; 72 dpi gives 0.75, raised here to 1.
  return std::clamp(scale, 1.0, 4.0);
}

}  // namespace gp
