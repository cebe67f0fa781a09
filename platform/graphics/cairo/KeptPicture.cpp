#include "platform/graphics/cairo/KeptPicture.h"

#include <algorithm>
#include <cmath>

namespace gp::render {

KeptPicture::~KeptPicture() {
  if (surface_) cairo_surface_destroy(surface_);
}

bool KeptPicture::still(const Node& n) {
  return !n.live && n.model->animatedInSubtree() == 0 && !n.model->hasAnimations();
}

bool KeptPicture::worthKeeping(const Node& n) {
  // A line of text beside something that moves (a toast's title by its
  // tile's ring) is laid out glyph by glyph at each draw. Alone, it lands on
  // the canvas as it lands on a clear picture: painted from one, it is the
  // same to the bit.
  const Layer& l = *n.layer;
  return still(n) && l.kind() == LayerKind::Text && n.text && n.children.empty() && !n.mask && l.opacity >= 1 &&
         !castsShadow(l) && l.backgroundColor.a <= 0 && l.borderWidth <= 0 && !l.contents;
}

bool KeptPicture::paint(cairo_t* cr, const Node& n, const std::function<void(cairo_t*)>& draw) {
  if (!worthKeeping(n)) {
    n.kept.reset();
    return false;
  }
  cairo_matrix_t ctm;
  cairo_get_matrix(cr, &ctm);
  // Where the subtree may draw, in whole device pixels.
  double x0 = n.extents.minX(), y0 = n.extents.minY(), x1 = n.extents.maxX(), y1 = n.extents.maxY();
  double corners[4][2] = {{x0, y0}, {x1, y0}, {x0, y1}, {x1, y1}};
  double left = INFINITY, top = INFINITY, right = -INFINITY, bottom = -INFINITY;
  for (auto& c : corners) {
    cairo_matrix_transform_point(&ctm, &c[0], &c[1]);
    left = std::min(left, c[0]), top = std::min(top, c[1]);
    right = std::max(right, c[0]), bottom = std::max(bottom, c[1]);
  }
  if (!std::isfinite(left + top + right + bottom) || std::max({std::fabs(left), std::fabs(top), std::fabs(right),
                                                               std::fabs(bottom)}) > (1 << 24))
    return false;
  const int x = int(std::floor(left)), y = int(std::floor(top));
  const int width = int(std::ceil(right)) - x, height = int(std::ceil(bottom)) - y;
  if (width <= 0 || height <= 0 || long(width) * height > kMaxPixels) return false;

  KeptPicture* kept = n.kept.get();
  const bool same = kept && kept->layer_ == n.layer.get() && kept->ctm_.xx == ctm.xx && kept->ctm_.yx == ctm.yx &&
                    kept->ctm_.xy == ctm.xy && kept->ctm_.yy == ctm.yy && kept->ctm_.x0 == ctm.x0 &&
                    kept->ctm_.y0 == ctm.y0 && kept->x_ == x && kept->y_ == y && kept->width_ == width &&
                    kept->height_ == height;
  if (!same) {
    // Seen here the first time: drawn as it is, and noted.
    if (!kept) {
      n.kept = std::make_shared<KeptPicture>();
      kept = n.kept.get();
    } else if (kept->surface_) {
      cairo_surface_destroy(kept->surface_);
      kept->surface_ = nullptr;
    }
    kept->ctm_ = ctm;
    kept->layer_ = n.layer.get();
    kept->x_ = x, kept->y_ = y, kept->width_ = width, kept->height_ = height;
    return false;
  }
  if (!kept->surface_) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
      cairo_surface_destroy(surface);
      return false;
    }
    cairo_t* pc = cairo_create(surface);
    cairo_translate(pc, -x, -y);
    cairo_transform(pc, &ctm);
    draw(pc);
    cairo_destroy(pc);
    cairo_surface_flush(surface);
    kept->surface_ = surface;
  }
  cairo_save(cr);
  cairo_identity_matrix(cr);
  cairo_set_source_surface(cr, kept->surface_, x, y);
  cairo_paint(cr);
  cairo_restore(cr);
  return true;
}

}  // namespace gp::render
