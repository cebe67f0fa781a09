#include "app/attention/ToastSlots.h"

namespace gp::toastslots {

std::vector<Point> restingOrigins(const std::optional<Rect>& visibleFrame, std::size_t count) {
  std::vector<Point> slots;
  if (!visibleFrame) return slots;
  slots.reserve(count);
  const double x = visibleFrame->maxX() - kWidth - kMargin;
  const double top = visibleFrame->maxY() - kMargin - kHeight;
  for (std::size_t i = 0; i < count; ++i) slots.push_back({x, top - static_cast<double>(i) * (kHeight + kSpacing)});
  return slots;
}

double offscreenX(const std::optional<Rect>& visibleFrame, double fallbackX) {
  return visibleFrame ? visibleFrame->maxX() + kMargin : fallbackX;
}

}  // namespace gp::toastslots
