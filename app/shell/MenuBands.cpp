#include "app/shell/MenuBands.h"

#include <algorithm>

namespace gp {

namespace {
double ownBand(const Screen& s) { return std::max(0.0, s.frame().maxY() - s.visibleFrame().maxY()); }
}  // namespace

void MenuBands::sample(const std::vector<Screen>& screens, Point pointer, double now, bool popoverShown) {
  if (popoverShown || now < holdUntil_) return;
  for (const Screen& s : screens) {
    const Rect f = s.frame();
    if (f.contains(pointer) && pointer.y > f.maxY() - kPointerZone) continue;
    resting_[s.displayId()] = ownBand(s);
  }
}

double MenuBands::band(const Screen& screen, const std::optional<Button>& button, bool fullscreenSpace) const {
  const double inset = screen.safeAreaInsets().top;
  // Never above the work area: a tray's button stands where the click was,
  // inside the panel, and what opens under it would cover the panel.
  if (button && button->screen == screen.displayId())
    return std::max({inset, ownBand(screen), screen.frame().maxY() - button->windowFrame.minY()});
  auto recorded = resting_.find(screen.displayId());
  const double band = recorded != resting_.end() ? recorded->second : ownBand(screen);
  if (fullscreenSpace) return inset;
  return std::max(inset, band);
}

}  // namespace gp
