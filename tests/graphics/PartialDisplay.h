#pragma once
// Draws as a display does: a whole frame after any change that is not an
// animation, on a cleared canvas, else only the damaged parts of the kept
// tree, so a test can hold the result against a whole drawing.
#include <algorithm>
#include <cstddef>

#include "platform/graphics/AnimationDamage.h"
#include "platform/graphics/Renderer.h"

namespace gp::test {

struct PartialDisplay {
  const FontCatalog& fonts;
  Renderer renderer{fonts};
  AnimationDamage damage;
  Image canvas;

  void whole(const Layer& root, double t) {
    std::fill_n(canvas.premultiplied(), std::size_t(canvas.width()) * std::size_t(canvas.height()), 0u);
    damage.update(root, t, canvas, false, fonts);
    RenderOptions o;
    o.keepTree = true;
    renderer.renderInto(canvas, root, t, o);
  }
  void animated(const Layer& root, double t) {
    if (damage.update(root, t, canvas, false, fonts).isEmpty()) return;
    RenderOptions o;
    o.keepTree = o.onlyAnimationsChanged = true;
    o.regions = damage.rects();
    renderer.renderInto(canvas, root, t, o);
  }
  // Frames 1/30 s apart from `from` up to `to`; the time of the last one.
  double run(const Layer& root, double from, double to) {
    double t = from;
    for (int i = 0; from + i / 30.0 < to; ++i) animated(root, t = from + i / 30.0);
    return t;
  }
};

// How many pixels of two pictures differ; -1 when their sizes do.
inline int pixelsUnlike(const Image& a, const Image& b) {
  if (a.width() != b.width() || a.height() != b.height()) return -1;
  int n = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (a.pixel(x, y) != b.pixel(x, y)) ++n;
  return n;
}

// The tree drawn whole at `t`, as the frames drawn part by part must show it.
inline Image wholeDrawing(const FontCatalog& fonts, const Layer& root, double t, double scale) {
  return Renderer(fonts).render(root, t, root.bounds.size, scale);
}

}  // namespace gp::test
