/*
 * Maps a session status or a band state to the values stored in a theme.
 */
#include "app/settings/ThemeSpec.h"

namespace gp {

const DynamicColor& ThemeStatusPalette::accent(SessionStatus status) const {
  switch (status) {
    case SessionStatus::needs: return needs;
    case SessionStatus::working: return working;
    case SessionStatus::checking: return checking;
    case SessionStatus::paused: return paused;
    case SessionStatus::done: return done;
    // Both leave the switch for the shared return, so idle and seen get the same reference into
    // this palette, valid only as long as the palette lives.
    case SessionStatus::idle:
    case SessionStatus::seen: break;
  }
  return idle;
}

const DynamicColor& ThemeStatusPalette::fill(SessionStatus status) const {
  switch (status) {
    case SessionStatus::needs: return needsFill;
    case SessionStatus::working: return workingFill;
    case SessionStatus::checking: return checkingFill;
    case SessionStatus::paused: return pausedFill;
    case SessionStatus::done: return doneFill;
    case SessionStatus::idle:
    case SessionStatus::seen: break;
  }
  return idleFill;
}

ThemeBandWash::Alphas ThemeBandWash::alphas(bool dark, bool hovered) const {
  // The eight values are laid out so that the pair starts at 4·dark + 2·hovered.
  const double values[8] = {lightTop, lightBottom, lightHoverTop, lightHoverBottom,
                            darkTop,  darkBottom,  darkHoverTop,  darkHoverBottom};
  // A dark, hovered band gives 4 + 2 = 6, hence darkHoverTop and darkHoverBottom. As 6 is the
  // maximum, i + 1 stays within the eight values.
  const int i = 4 * (dark ? 1 : 0) + 2 * (hovered ? 1 : 0);
  return {values[i], values[i + 1]};
}

}  // namespace gp
