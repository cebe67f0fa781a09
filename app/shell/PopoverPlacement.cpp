#include "app/shell/PopoverPlacement.h"

#include <algorithm>
#include <cmath>

namespace gp::popoverplacement {

std::optional<Screen> anchorScreen(const std::vector<Screen>& screens, Point pointer,
                                   const std::optional<Screen>& buttonScreen, const std::optional<Screen>& mainScreen) {
  for (const Screen& s : screens)
    if (s.frame().contains(pointer)) return s;
  if (buttonScreen) return buttonScreen;
  return mainScreen;
}

double anchorX(const Screen& anchor, const std::optional<ButtonPlace>& button) {
  const Rect screen = anchor.frame();
  double x = screen.maxX() - kEdgeMargin;
  if (button) {
    x = button->midX;
    if (button->screen && button->screen->displayId() != anchor.displayId())
      x = screen.maxX() - (button->screen->frame().maxX() - button->midX);
  }
  x = std::max(x, screen.minX() + kEdgeMargin);
  return std::min(x, screen.maxX() - kEdgeMargin);
}

std::optional<Rect> clampedFrame(const Rect& window, const Rect& screen, double band,
                                 const std::optional<Rect>& workArea) {
  const double target = screen.maxY() - band - window.size.height;
  double x = window.minX();
  if (workArea) {
    const double lowest = workArea->minX() + kScreenMargin;
    x = std::max(lowest, std::min(x, workArea->maxX() - kScreenMargin - window.size.width));
  }
  if (std::abs(window.minY() - target) <= kClampTolerance && std::abs(window.minX() - x) <= kClampTolerance)
    return std::nullopt;
  return Rect::make(x, target, window.size.width, window.size.height);
}

}  // namespace gp::popoverplacement
