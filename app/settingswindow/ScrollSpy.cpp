/*
 * Works out the selected section and the jump target by comparing plain page distances, with no
 * view involved.
 */
#include "app/settingswindow/ScrollSpy.h"

#include <algorithm>

namespace gp::scrollspy {

std::optional<int> activeSection(double offset, double visibleHeight, double pageHeight,
                                 const std::vector<double>& headerTops) {
  if (headerTops.empty()) return std::nullopt;
  int active = 0;
  for (std::size_t i = 0; i < headerTops.size(); ++i) {
    // No early exit, so the last match wins: tops 0, 300, 600 at offset 280 give section 1, since
    // 280 >= 272.
    if (offset >= headerTops[i] - kHeaderSlack) active = static_cast<int>(i);
  }
  if (offset + visibleHeight >= pageHeight - kEndSlack) active = static_cast<int>(headerTops.size()) - 1;
  return active;
}

double jumpOffset(double headerTop, double visibleHeight, double pageHeight) {
  return std::min(std::max(0.0, pageHeight - visibleHeight), std::max(0.0, headerTop - kJumpMargin));
}

}  // namespace gp::scrollspy
