#include "platform/graphics/cairo/KeptPicture.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/graphics/cairo/CairoSupport.h"

namespace gp::render {

namespace {

bool sameMatrix(const cairo_matrix_t& a, const cairo_matrix_t& b) {
  return a.xx == b.xx && a.yx == b.yx && a.xy == b.xy && a.yy == b.yy && a.x0 == b.x0 && a.y0 == b.y0;
}

// Everything a leaf without text draws by, but its opacity and place.
bool sameLook(const Layer& a, const Layer& b) {
  return a.bounds == b.bounds && a.backgroundColor == b.backgroundColor && a.cornerRadius == b.cornerRadius &&
         a.cornerCurve == b.cornerCurve && a.maskedCorners == b.maskedCorners && a.masksToBounds == b.masksToBounds &&
         a.borderWidth == b.borderWidth && a.borderColor == b.borderColor && a.shadowColor == b.shadowColor &&
         a.shadowOpacity == b.shadowOpacity && a.shadowRadius == b.shadowRadius && a.shadowOffset == b.shadowOffset &&
         a.shadowPath == b.shadowPath && a.contents == b.contents && a.contentsGravity == b.contentsGravity &&
         a.contentsScale == b.contentsScale && a.geometryFlipped == b.geometryFlipped;
}

}  // namespace

KeptPicture::~KeptPicture() { drop(); }

void KeptPicture::drop() {
  if (pattern_) cairo_pattern_destroy(pattern_);
  if (surface_) cairo_surface_destroy(surface_);
  pattern_ = nullptr;
  surface_ = nullptr;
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

bool KeptPicture::fades(const Node& n) {
  // A shadow of a contents image or a border is blurred from what the clip
  // lets through: on a picture of its own it could differ at the edges.
  const Layer& l = *n.layer;
  return n.live && l.kind() == LayerKind::Plain && l.opacity < 1 && n.children.empty() && !n.mask && !n.pruned &&
         !l.contents && l.borderWidth <= 0;
}

bool KeptPicture::place(cairo_t* cr, const Node& n, long maxPixels) {
  cairo_get_matrix(cr, &ctm_);
  // Where the subtree may draw, in whole device pixels.
  double x0 = n.extents.minX(), y0 = n.extents.minY(), x1 = n.extents.maxX(), y1 = n.extents.maxY();
  double corners[4][2] = {{x0, y0}, {x1, y0}, {x0, y1}, {x1, y1}};
  double left = INFINITY, top = INFINITY, right = -INFINITY, bottom = -INFINITY;
  for (auto& c : corners) {
    cairo_matrix_transform_point(&ctm_, &c[0], &c[1]);
    left = std::min(left, c[0]), top = std::min(top, c[1]);
    right = std::max(right, c[0]), bottom = std::max(bottom, c[1]);
  }
  if (!std::isfinite(left + top + right + bottom) || std::max({std::fabs(left), std::fabs(top), std::fabs(right),
                                                               std::fabs(bottom)}) > (1 << 24))
    return false;
  x_ = int(std::floor(left)), y_ = int(std::floor(top));
  width_ = int(std::ceil(right)) - x_, height_ = int(std::ceil(bottom)) - y_;
  layer_ = n.layer.get();
  return width_ > 0 && height_ > 0 && long(width_) * height_ <= maxPixels;
}

bool KeptPicture::samePlace(const KeptPicture& o) const {
  return sameMatrix(ctm_, o.ctm_) && x_ == o.x_ && y_ == o.y_ && width_ == o.width_ && height_ == o.height_;
}

bool KeptPicture::make(const std::function<void(cairo_t*)>& draw, bool asGroup) {
  cairo_surface_t* surface = surface_;
  if (surface && cairo_image_surface_get_width(surface) == width_ && cairo_image_surface_get_height(surface) == height_) {
    // A picture of the same size is cleared and drawn again: a layer that
    // moves takes nothing from the heap at each place.
    cairo_surface_flush(surface);
    std::memset(cairo_image_surface_get_data(surface), 0,
                size_t(cairo_image_surface_get_stride(surface)) * size_t(height_));
    cairo_surface_mark_dirty(surface);
  } else {
    drop();
    surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width_, height_);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
      cairo_surface_destroy(surface);
      return false;
    }
  }
  // A group lies on its own surface, offset to where it lands: drawn the
  // same way, the picture holds the group's pixels to the bit.
  if (asGroup) cairo_surface_set_device_offset(surface, -x_, -y_);
  cairo_t* pc = cairo_create(surface);
  if (!asGroup) cairo_translate(pc, -x_, -y_);
  cairo_transform(pc, &ctm_);
  draw(pc);
  cairo_destroy(pc);
  cairo_surface_flush(surface);
  if (asGroup) cairo_surface_set_device_offset(surface, 0, 0);
  surface_ = surface;
  if (!pattern_) pattern_ = cairo_pattern_create_for_surface(surface);
  cairo_matrix_t at;
  cairo_matrix_init_translate(&at, -x_, -y_);
  cairo_pattern_set_matrix(pattern_, &at);
  return true;
}

bool KeptPicture::paint(cairo_t* cr, const Node& n, const std::function<void(cairo_t*)>& draw) {
  if (!worthKeeping(n)) {
    if (!fades(n)) n.kept.reset();
    return false;
  }
  KeptPicture here;
  if (!here.place(cr, n, kMaxPixels)) return false;
  KeptPicture* kept = n.kept.get();
  if (!kept || kept->layer_ != n.layer.get() || kept->look_ || !kept->samePlace(here)) {
    // Seen here the first time: drawn as it is, and noted.
    if (!kept) {
      n.kept = std::make_shared<KeptPicture>();
      kept = n.kept.get();
    }
    kept->drop();
    kept->look_.reset();
    kept->ctm_ = here.ctm_;
    kept->layer_ = here.layer_;
    kept->x_ = here.x_, kept->y_ = here.y_, kept->width_ = here.width_, kept->height_ = here.height_;
    return false;
  }
  if (!kept->surface_ && !kept->make(draw, false)) return false;
  // The picture stays the source: every drawing sets its own.
  const cairo::KeepTransform transform(cr);
  cairo_identity_matrix(cr);
  cairo_set_source(cr, kept->pattern_);
  cairo_paint(cr);
  return true;
}

bool KeptPicture::paintFaded(cairo_t* cr, const Node& n, const std::function<void(cairo_t*)>& drawGroup) {
  if (!fades(n)) return false;
  KeptPicture here;
  if (!here.place(cr, n, kMaxFadedPixels)) return false;
  KeptPicture* kept = n.kept.get();
  if (!kept || kept->layer_ == nullptr || !kept->look_ || n.model.get() != kept->layer_ ||
      !kept->samePlace(here) || !sameLook(*kept->look_, *n.layer)) {
    // Moved, or seen the first time: its group is drawn on the picture, which
    // then serves the other parts of the frame, and the frames it rests in.
    if (!kept) {
      n.kept = std::make_shared<KeptPicture>();
      kept = n.kept.get();
    }
    kept->ctm_ = here.ctm_;
    kept->layer_ = n.model.get();
    kept->look_ = n.layer;
    kept->x_ = here.x_, kept->y_ = here.y_, kept->width_ = here.width_, kept->height_ = here.height_;
    if (!kept->make(drawGroup, true)) {
      kept->drop();
      kept->look_.reset();
      return false;
    }
  } else if (!kept->surface_ && !kept->make(drawGroup, true)) {
    return false;
  }
  const cairo::KeepTransform transform(cr);
  cairo_identity_matrix(cr);
  cairo_set_source(cr, kept->pattern_);
  cairo_paint_with_alpha(cr, std::min(1.0, n.layer->opacity));
  return true;
}

}  // namespace gp::render
