/*
 * Carries out drawing calls on a cairo context, which each Painter holds through its Impl together
 * with the scale, the size, the current shadow and a stack of group opacities. Paths are rebuilt
 * in the context for each call, then filled, stroked or clipped with. Images and text are flipped
 * back when user space has y upwards, so they stay upright. Saves and restores, like the begin and
 * end of transparency layers, must be paired and nested by the caller. Image::drawn ties it
 * together by making a pixel image, wrapping a context around it and handing a painter to a
 * callback.
 */
#include "platform/graphics/Painter.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/Image.h"
#include "platform/graphics/TextLayout.h"
#include "platform/graphics/cairo/CairoSupport.h"
#include "platform/graphics/cairo/ClipStamp.h"
#include "platform/graphics/cairo/PainterImpl.h"
#include "platform/graphics/cairo/TextDrawing.h"

namespace gp {

// Takes a reference of its own on the context; the caller keeps its own and must still release it,
// as Image::drawn does.
Painter PainterAccess::wrap(cairo_t* cr, double scale, Size size) {
  auto impl = std::make_unique<Painter::Impl>();
  impl->cr = cairo_reference(cr);
  impl->scale = scale;
  impl->size = size;
  return Painter(std::move(impl));
}

Painter::Painter(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// The destructor and moves are defined here because the header only declares Impl, and unique_ptr
// needs the complete type to delete it.
Painter::~Painter() = default;
Painter::Painter(Painter&&) noexcept = default;
Painter& Painter::operator=(Painter&&) noexcept = default;

double Painter::backingScale() const { return impl_->scale; }

void Painter::save() { cairo_save(impl_->cr); }
void Painter::restore() { cairo_restore(impl_->cr); }
void Painter::translate(double dx, double dy) {
  // A non-finite matrix would put the cairo context into a lasting error state in which later
  // drawing is ignored, so such a call is dropped.
  if (std::isfinite(dx) && std::isfinite(dy)) cairo_translate(impl_->cr, dx, dy);
}
void Painter::scaleBy(double sx, double sy) {
  // A zero factor is dropped as well, because it makes the matrix impossible to invert, which
  // cairo treats as an error.
  if (sx != 0 && sy != 0 && std::isfinite(sx) && std::isfinite(sy)) cairo_scale(impl_->cr, sx, sy);
}
void Painter::rotate(double radians) {
  if (std::isfinite(radians)) cairo_rotate(impl_->cr, radians);
}

// Cairo's matrix leads to pixels, so dividing by the scale gives canvas points: at scale 2, a move
// by 10 points is stored as 20 and returned as 10.
AffineTransform Painter::currentTransform() const {
  cairo_matrix_t m;
  cairo_get_matrix(impl_->cr, &m);
  double s = impl_->scale;
  return {m.xx / s, m.yx / s, m.xy / s, m.yy / s, m.x0 / s, m.y0 / s};
}

void Painter::setCompositeOp(CompositeOp o) { cairo_set_operator(impl_->cr, cairo::op(o)); }

// Pushing a group also saves the graphics state, and the matching end restores it, so transforms
// and clips set in between do not outlive the layer. The opacity waits on a stack because layers
// nest.
void Painter::beginTransparencyLayer(double opacity) {
  cairo_push_group(impl_->cr);
  impl_->layerOpacities.push_back(opacity);
}

void Painter::endTransparencyLayer() {
  // An end without a begin is ignored; popping a group that was never pushed would leave the
  // context in error.
  if (impl_->layerOpacities.empty()) return;
  double opacity = impl_->layerOpacities.back();
  impl_->layerOpacities.pop_back();
  cairo_pop_group_to_source(impl_->cr);
  cairo_paint_with_alpha(impl_->cr, std::clamp(opacity, 0.0, 1.0));
}

void Painter::setShadow(std::optional<PainterShadow> shadow) { impl_->shadow = std::move(shadow); }

void Painter::clip(const Path& path, FillRule rule) {
  cairo_t* cr = impl_->cr;
  // Drops any path left in the context, which would otherwise join this one. The clip itself can
  // only shrink what is visible; a restore widens it again.
  cairo_new_path(cr);
  cairo::appendPath(cr, path);
  cairo_set_fill_rule(cr, rule == FillRule::EvenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
  cairo_clip(cr);
  // Undone by a restore of the drawing's own, where its word could not be
  // put back: nothing is kept under this clip or the ones it leaves.
  cairo::setClipStamp(cr, 0);
}

void Painter::fill(const Path& path, Color color, FillRule rule) {
  cairo_t* cr = impl_->cr;
  // The shadow is drawn first so that the fill covers it.
  if (impl_->shadow)
    cairo::drawPathShadow(cr, path, rule, impl_->shadow->color, impl_->shadow->blur, impl_->shadow->offset);
  cairo_new_path(cr);
  cairo::appendPath(cr, path);
  cairo_set_fill_rule(cr, rule == FillRule::EvenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
  cairo::setColor(cr, color);
  cairo_fill(cr);
}

void Painter::fillRect(const Rect& r, Color color) { fill(Path::rect(r), color); }

void Painter::stroke(const Path& path, Color color, const StrokeStyle& style) {
  cairo_t* cr = impl_->cr;
  // The save keeps the stroke settings and colour from leaking into later drawing.
  cairo_save(cr);
  cairo_new_path(cr);
  cairo::appendPath(cr, path);
  cairo::applyStroke(cr, style);
  cairo::setColor(cr, color);
  cairo_stroke(cr);
  cairo_restore(cr);
}

void Painter::fillLinearGradient(const Path& path, const std::vector<Color>& colors,
                                 const std::vector<double>& locations, Point start, Point end) {
  std::vector<double> locs = locations;
  // When the counts differ the given locations are discarded and the colours spread evenly: three
  // colours land at 0, 0.5 and 1, and a single one at 0.
  if (locs.size() != colors.size()) {
    locs.resize(colors.size());
    for (size_t i = 0; i < locs.size(); ++i) locs[i] = locs.size() > 1 ? double(i) / double(locs.size() - 1) : 0;
  }
  std::vector<cairo::Stop> stops = cairo::normalizedStops(colors, locs);
  if (stops.empty()) return;
  cairo_t* cr = impl_->cr;
  cairo_pattern_t* p = cairo_pattern_create_linear(start.x, start.y, end.x, end.y);
  cairo::addStops(p, stops);
  // Padding continues the end colours over any part of the path beyond `start` and `end`.
  cairo_pattern_set_extend(p, CAIRO_EXTEND_PAD);
  cairo_new_path(cr);
  cairo::appendPath(cr, path);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
}

void Painter::drawImage(const Image& image, const Rect& dest, double opacity) {
  cairo_t* cr = impl_->cr;
  Rect d = dest.standardized();
  if (!cairo::userSpaceIsYUp(cr)) {
    cairo::drawImage(cr, image, d, opacity);
    return;
  }
  cairo_save(cr);
  // Moves the origin to the top edge and turns y downwards. For a destination at y 10 with height
  // 20 the origin goes to 30, and the image runs from there down to 10.
  cairo_translate(cr, d.minX(), d.maxY());
  cairo_scale(cr, 1, -1);
  cairo::drawImage(cr, image, Rect::ofSize(d.size), opacity);
  cairo_restore(cr);
}

void Painter::drawText(const TextLayout& text, Point origin) {
  cairo_t* cr = impl_->cr;
  cairo_save(cr);
  if (cairo::userSpaceIsYUp(cr)) {
    // With y upwards `origin` is the bottom-left corner, so the start is raised by the text's
    // height before flipping.
    cairo_translate(cr, origin.x, origin.y + text.size().height);
    cairo_scale(cr, 1, -1);
  } else {
    cairo_translate(cr, origin.x, origin.y);
  }
  text::draw(cr, text);
  cairo_restore(cr);
}

Image Image::drawn(Size points, double scale, const std::function<void(Painter&)>& draw) {
  if (scale <= 0) scale = 1;
  // Rounds up to whole pixels: 10.2 points at scale 2 is 20.4, so 21. The small subtraction keeps
  // a product a hair above 30 through rounding from taking 31.
  int w = static_cast<int>(std::ceil(std::max(0.0, points.width) * scale - 1e-9));
  int h = static_cast<int>(std::ceil(std::max(0.0, points.height) * scale - 1e-9));
  // Multiplied in 64 bits so that the test itself cannot overflow; an oversized request yields an
  // empty image and `draw` is not called.
  if (int64_t(w) * h > kMaxPixels) w = h = 0;
  Image image(w, h, scale);
  if (image.isEmpty() || !draw) return image;
  cairo_surface_t* surface = cairo::wrap(image);
  cairo_t* cr = cairo_create(surface);
  cairo_scale(cr, scale, scale);
  {
    // The painter lives only in this block and is gone before the context and surface are
    // released, so `draw` must not keep a reference to it.
    Painter painter = PainterAccess::wrap(cr, scale, points);
    draw(painter);
  }
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  cairo_surface_destroy(surface);
  return image;
}

}  // namespace gp
