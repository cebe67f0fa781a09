/*
 * Lays the days out in week columns of seven rows and maps between a day's index and its cell.
 * make() sets the blanks before the first day, and the other methods shift by them: slot = index +
 * leadingBlanks.
 */
#include "app/statswindow/HeatmapGrid.h"

#include <algorithm>
#include <cmath>

namespace gp {

HeatmapGrid HeatmapGrid::make(const std::vector<DayTokens>& days, Size size, const Calendar& calendar) {
  HeatmapGrid g;
  g.days = days.size();
  if (days.empty()) return g;
  // A first day with weekday 4 leaves three blanks above it.
  g.leadingBlanks = std::clamp(calendar.parts(days.front().date).weekday, 1, 7) - 1;
  // Rounds up to whole weeks: 365 days after 3 blanks give 374 / 7 = 53.
  g.weeks = static_cast<int>((days.size() + static_cast<std::size_t>(g.leadingBlanks) + 6) / 7);
  const double byWidth = (size.width - kGutter - (g.weeks - 1) * kGap) / g.weeks;
  const double byHeight = (size.height - kLabelHeight - 6 * kGap) / 7;
  g.cell = std::max(1.0, std::min(byWidth, byHeight));
  return g;
}

Rect HeatmapGrid::cellRect(std::size_t i) const {
  const std::size_t k = i + static_cast<std::size_t>(leadingBlanks);
  return Rect::make(kGutter + static_cast<double>(k / 7) * step(), static_cast<double>(k % 7) * step(), cell, cell);
}

std::optional<std::size_t> HeatmapGrid::dayAt(Point p) const {
  if (cell <= 0 || p.x < kGutter || p.y < 0) return std::nullopt;
  const auto column = static_cast<long long>(std::floor((p.x - kGutter) / step()));
  const auto row = static_cast<long long>(std::floor(p.y / step()));
  // Without this, a point under the seventh row would count as a day of the next column.
  if (row > 6) return std::nullopt;
  const long long i = column * 7 + row - leadingBlanks;
  if (i < 0 || i >= static_cast<long long>(days)) return std::nullopt;
  const Rect r = cellRect(static_cast<std::size_t>(i));
  // The cell reaches 1.5 points further on each side, so a pointer just beside it still hits.
  if (!r.insetBy(-1.5, -1.5).contains(p)) return std::nullopt;
  return static_cast<std::size_t>(i);
}

std::vector<HeatmapGrid::DateLabel> HeatmapGrid::dateLabels() const {
  std::vector<DateLabel> out;
  for (int w = 0; w < weeks; w += 4) {
    // With 3 blanks, column 0 would start at day -3 and is labelled with day 0; column 4 starts at
    // day 25.
    const long long d = std::max(0LL, static_cast<long long>(w) * 7 - leadingBlanks);
    if (d >= static_cast<long long>(days)) break;
    out.push_back({w, static_cast<std::size_t>(d)});
  }
  return out;
}

}  // namespace gp
