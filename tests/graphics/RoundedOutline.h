#pragma once
// A card's outline with rounded corners as a cairo path in the current user
// space, for tests that clip or fill by it.
#include <cairo.h>

#include <cmath>

namespace gp::testing {

inline void roundedOutline(cairo_t* cr, double x, double y, double w, double h, double r) {
  const double quarter = M_PI / 2;
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -quarter, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, quarter);
  cairo_arc(cr, x + r, y + h - r, r, quarter, 2 * quarter);
  cairo_arc(cr, x + r, y + r, r, 2 * quarter, 3 * quarter);
  cairo_close_path(cr);
}

}  // namespace gp::testing
