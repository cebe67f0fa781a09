#include "app/attention/ToastSlots.h"

#include <algorithm>

namespace gp::toastslots {

std::optional<Rect> roomBelow(const std::optional<Rect>& visibleFrame, const std::vector<Rect>& taken) {
  if (!visibleFrame) return visibleFrame;
  const Rect& v = *visibleFrame;
  // The toasts' column, from the frame's top down.
  const double left = v.maxX() - kMargin - kWidth, right = v.maxX() - kMargin;
  double top = v.maxY();
  for (const Rect& t : taken) {
    const bool beside = t.maxX() <= left || t.minX() >= right;
    // Only what stands in the upper half of the frame: the stack grows down.
    if (beside || t.maxY() <= v.midY() || t.minY() >= v.maxY()) continue;
    top = std::min(top, t.minY() - kSpacing + kMargin);
  }
  // Room for one toast at least: a screen too short keeps the frame.
  if (top - v.minY() < kHeight + 2 * kMargin) return visibleFrame;
  return Rect::make(v.minX(), v.minY(), v.size.width, top - v.minY());
}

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
