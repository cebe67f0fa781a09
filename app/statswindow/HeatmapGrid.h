#pragma once
// Where the heatmap's days lie: one column per week with Monday on top, a
// 20-point gutter for the weekday labels on the left and a 14-point row of
// dates under the grid, square cells 3 points apart, as large as the view
// allows. Coordinates are the heatmap's own, y growing downwards. Pure.
#include <cstddef>
#include <optional>
#include <vector>

#include "app/usage/DayTokens.h"
#include "platform/foundation/Calendar.h"
#include "platform/graphics/Geometry.h"

namespace gp {

struct HeatmapGrid {
  static constexpr double kGap = 3;
  static constexpr double kGutter = 20;
  static constexpr double kLabelHeight = 14;

  std::size_t days = 0;
  int leadingBlanks = 0;  // empty cells above the first day in its column
  int weeks = 0;
  double cell = 0;        // side of a cell; 0 without days

  static HeatmapGrid make(const std::vector<DayTokens>& days, Size size, const Calendar& calendar);

  double step() const { return cell + kGap; }
  // The cell of day i (its square, unrounded).
  Rect cellRect(std::size_t i) const;
  // The day whose cell, grown by 1.5 points on every side, holds p.
  std::optional<std::size_t> dayAt(Point p) const;
  // The week columns that carry a date label (every fourth from the first)
  // with the day each shows: the first day for column 0, else the column's Monday.
  struct DateLabel {
    int column;
    std::size_t day;
  };
  std::vector<DateLabel> dateLabels() const;
};

}  // namespace gp
