/*
 * Builds the palette in slot order, looking up the first two accents from the settings on each
 * call; the others are fixed.
 */
#include "app/statswindow/StatsColors.h"

#include "app/settings/Status.h"

namespace gp::statscolors {

std::array<DynamicColor, 6> rankPalette(const AppSettings& s) {
  return {Status::accent(SessionStatus::working, s), Status::accent(SessionStatus::done, s), DynamicColor::fixed(kAmber),
          DynamicColor::fixed(kViolet), DynamicColor::fixed(kTime), DynamicColor::fixed(kCost)};
}

}  // namespace gp::statscolors
