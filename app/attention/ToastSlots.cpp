#include "app/attention/ToastSlots.h"

#include <algorithm>

namespace gp::toastslots {

std::vector<Point> restingOrigins(const std::optional<Rect>& visibleFrame, std::size_t count) {
  std::vector<Point> slots;
  if (!visibleFrame) return slots;
  slots.reserve(count);
  const double x = visibleFrame->maxX() - kWidth - kMargin;
  const double top = visibleFrame->maxY() - kMargin - kHeight;
  double step = kHeight + kSpacing;
  if (count > 1) {
    const double room = visibleFrame->size.height - 2 * kMargin - kHeight;  // for the origins below the first
    step = std::clamp(room / static_cast<double>(count - 1), 0.0, step);
  }
  for (std::size_t i = 0; i < count; ++i) slots.push_back({x, top - static_cast<double>(i) * step});
  return slots;
}

double offscreenX(const std::optional<Rect>& visibleFrame, double fallbackX) {
  return visibleFrame ? visibleFrame->maxX() + kMargin : fallbackX;
}

}  // namespace gp::toastslots
