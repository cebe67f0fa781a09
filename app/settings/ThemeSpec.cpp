#include "app/settings/ThemeSpec.h"

namespace gp {

const DynamicColor& ThemeStatusPalette::accent(std::string_view status) const {
  if (status == "needs") return needs;
  if (status == "working") return working;
  if (status == "checking") return checking;
  if (status == "paused") return paused;
  if (status == "done") return done;
  return idle;
}

const DynamicColor& ThemeStatusPalette::fill(std::string_view status) const {
  if (status == "needs") return needsFill;
  if (status == "working") return workingFill;
  if (status == "checking") return checkingFill;
  if (status == "paused") return pausedFill;
  if (status == "done") return doneFill;
  return idleFill;
}

ThemeBandWash::Alphas ThemeBandWash::alphas(bool dark, bool hovered) const {
  // The eight values are laid out so that the pair starts at 4·dark + 2·hovered.
  const double values[8] = {lightTop, lightBottom, lightHoverTop, lightHoverBottom,
                            darkTop,  darkBottom,  darkHoverTop,  darkHoverBottom};
  const int i = 4 * (dark ? 1 : 0) + 2 * (hovered ? 1 : 0);
  return {values[i], values[i + 1]};
}

}  // namespace gp
