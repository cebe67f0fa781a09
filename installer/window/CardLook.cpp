/*
 * Turns a card's state into plain colours and a badge kind, and a badge kind into stroke geometry
 * scaled to its box; it touches no view and keeps no state.
 */
#include "installer/window/CardLook.h"

#include "installer/window/Palette.h"

namespace gp::installer {

CardLook cardLook(CardState state) {
  using namespace icolor;
  const DynamicColor clear = DynamicColor::fixed(Color::clear());
  // Only idle shows the symbol, and only idle has no badge, so the two never share the box.
  switch (state) {
    case CardState::idle: return {kHairline, kCardHi, kHairline, true, Badge::none, clear};
    case CardState::running: return {kWorking.withAlpha(0.55), kWorking, clear, false, Badge::spinner, clear};
    case CardState::ok: return {kDone.withAlpha(0.45), kDone.withAlpha(0.16), clear, false, Badge::tick, kDone};
    case CardState::skipped: return {kHairline, kIdle.withAlpha(0.18), clear, false, Badge::dash, kIdle};
    case CardState::failed:
      return {kNeeds.withAlpha(0.55), kNeeds.withAlpha(0.18), clear, false, Badge::cross, kNeeds};
  }
  return {};
}

Path badgePath(Badge badge, Size size) {
  const double w = size.width, h = size.height;
  switch (badge) {
    case Badge::tick: return Path().addPolyline({{0.30 * w, 0.52 * h}, {0.44 * w, 0.36 * h}, {0.72 * w, 0.66 * h}});
    case Badge::dash: return Path().addPolyline({{0.32 * w, h / 2}, {0.68 * w, h / 2}});
    case Badge::cross:
      return Path()
          .addPolyline({{0.34 * w, 0.34 * h}, {0.66 * w, 0.66 * h}})
          .addPolyline({{0.66 * w, 0.34 * h}, {0.34 * w, 0.66 * h}});
    case Badge::none:
    case Badge::spinner: break;
  }
  return {};
}

// Gives the full circle, 10 points across in a 26-point box (26 − 16); the cut at kSpinnerEnd is
// not made here.
Path spinnerPath(Size size) {
  return Path::ellipse(Rect::make(8, 8, size.width - 16, size.height - 16));
}

}  // namespace gp::installer
