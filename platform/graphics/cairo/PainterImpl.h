#pragma once
// Private to the graphics floor: what a Painter holds, and how the renderer
// and images make one around a cairo context.
#include <cairo.h>

#include <optional>
#include <vector>

#include "platform/graphics/Painter.h"

namespace gp {

struct Painter::Impl {
  cairo_t* cr = nullptr;
  double scale = 1;
  Size size;
  std::optional<PainterShadow> shadow;
  std::vector<double> layerOpacities;  // open transparency layers
  ~Impl() {
    if (cr) cairo_destroy(cr);
  }
};

struct PainterAccess {
  // Takes a reference on `cr`.
  static Painter wrap(cairo_t* cr, double scale, Size size);
  static cairo_t* context(Painter& p) { return p.impl_->cr; }
};

}  // namespace gp
