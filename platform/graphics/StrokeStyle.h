#pragma once
// How a path's outline is drawn.
#include <vector>

namespace gp {

enum class LineCap { Butt, Round, Square };
enum class LineJoin { Miter, Round, Bevel };

struct StrokeStyle {
  double lineWidth = 1;
  LineCap cap = LineCap::Butt;
  LineJoin join = LineJoin::Miter;
  double miterLimit = 10;
  std::vector<double> dashPattern;  // on, off, on … lengths; empty for a solid line
  double dashPhase = 0;
  bool operator==(const StrokeStyle&) const = default;
};

}  // namespace gp
