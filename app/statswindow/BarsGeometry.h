#pragma once
// Where the token bars lie: n bars 3 points apart across the width, their
// heights relative to the tallest (at least 2 points when not empty) above a
// 14-point row of ticks. The view's own coordinates, y growing upwards. Pure.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "app/usage/ActivityBar.h"
#include "platform/graphics/Geometry.h"

namespace gp {

struct BarsGeometry {
  static constexpr double kGap = 3;
  static constexpr double kTickHeight = 14;

  std::size_t count = 0;
  double width = 0;
  std::int64_t peak = 1;  // the largest value, at least 1
  double barWidth = 0;
  double chartHeight = 0;
  double radius = 0;

  static BarsGeometry make(const std::vector<ActivityBar>& bars, Size size);

  double step() const { return barWidth + kGap; }
  // The bar of that value at index j; none for a value of 0 or less.
  std::optional<Rect> barRect(std::size_t j, std::int64_t value) const;
  // The bar under the pointer; the gap right of a bar counts as that bar.
  std::optional<std::size_t> barAt(Point p) const;
};

}  // namespace gp
