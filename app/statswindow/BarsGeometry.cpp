/*
 * Works out the measures shared by the bars once in make(); barRect() and barAt() then go from
 * index to place and back.
 */
#include "app/statswindow/BarsGeometry.h"

#include <algorithm>
#include <cmath>

namespace gp {

BarsGeometry BarsGeometry::make(const std::vector<ActivityBar>& bars, Size size) {
  BarsGeometry g;
  g.count = bars.size();
  g.width = size.width;
  if (bars.empty()) return g;
  for (const ActivityBar& b : bars) g.peak = std::max(g.peak, b.value);
  const double n = static_cast<double>(bars.size());
  // Ten bars in 127 points have nine gaps, so each gets (127 - 27) / 10 = 10 points. At the
  // 1-point floor the bars may run past the width.
  g.barWidth = std::max(1.0, (size.width - (n - 1) * kGap) / n);
  g.chartHeight = size.height - kTickHeight;
  g.radius = g.barWidth > 3 ? 1.5 : g.barWidth / 2;
  return g;
}

std::optional<Rect> BarsGeometry::barRect(std::size_t j, std::int64_t value) const {
  if (value <= 0) return std::nullopt;
  const double h = std::max(2.0, chartHeight * static_cast<double>(value) / static_cast<double>(peak));
  return Rect::make(static_cast<double>(j) * step(), kTickHeight, barWidth, h);
}

std::optional<std::size_t> BarsGeometry::barAt(Point p) const {
  if (count == 0 || width <= 0 || p.x < 0 || p.y < 0) return std::nullopt;
  // With bars of 10 points, x = 25 gives index 1 and x = 26 index 2.
  const double j = std::floor(p.x / (std::max(barWidth, 1.0) + kGap));
  if (j < 0 || j >= static_cast<double>(count)) return std::nullopt;
  return static_cast<std::size_t>(j);
}

}  // namespace gp
