/*
 * Turns paths, stroke styles, colours, composite modes, images and gradient stops into calls on a
 * cairo context or pattern the caller owns. Images go the longest way: drawImage wraps the pixels
 * without a copy, cuts source and destination at the cap insets, and paints each part through
 * drawPart. Gradients take two steps, normalizedStops and then addStops. Nothing is remembered
 * between calls, but appendPath, applyStroke and setColor leave their settings in the context for
 * the fill or stroke that follows.
 */
#include "platform/graphics/cairo/CairoSupport.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace gp::cairo {

void setColor(cairo_t* cr, Color c, double alphaFactor) {
  cairo_set_source_rgba(cr, c.r, c.g, c.b, std::clamp(c.a * alphaFactor, 0.0, 1.0));
}

// Adds to the context's current path and does not begin a new one, so whatever path is already
// there stays part of the shape. `current` follows the pen because cairo has no quadratic curve,
// and its cubic form needs the start point.
void appendPath(cairo_t* cr, const Path& path) {
  if (!path.isFinite()) return;  // the rasteriser would clamp it into a stray line
  Point current;
  for (const PathElement& e : path.elements()) {
    const Point* p = e.points;
    switch (e.kind) {
      case PathElement::Kind::MoveTo: cairo_move_to(cr, p[0].x, p[0].y); current = p[0]; break;
      case PathElement::Kind::LineTo: cairo_line_to(cr, p[0].x, p[0].y); current = p[0]; break;
      case PathElement::Kind::QuadTo: {
        // Degree elevation: the same curve as a cubic.
        Point c1 = current + (p[0] - current) * (2.0 / 3.0);
        // From (0, 0) with control (3, 3) and end (6, 0), the cubic's controls come out as (2, 2)
        // and (4, 2).
        Point c2 = p[1] + (p[0] - p[1]) * (2.0 / 3.0);
        cairo_curve_to(cr, c1.x, c1.y, c2.x, c2.y, p[1].x, p[1].y);
        current = p[1];
        break;
      }
      case PathElement::Kind::CubicTo:
        cairo_curve_to(cr, p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y);
        current = p[2];
        break;
      case PathElement::Kind::Close: {
        cairo_close_path(cr);
        double x, y;
        // Closing moves the pen back to the subpath's start, and a QuadTo may follow without a
        // MoveTo, so the point is asked of cairo.
        cairo_get_current_point(cr, &x, &y);
        current = {x, y};
        break;
      }
    }
  }
}

void applyStroke(cairo_t* cr, const StrokeStyle& s) {
  // With 0 as the first argument a NaN width also becomes 0, since std::max returns its first
  // argument when the comparison fails.
  cairo_set_line_width(cr, std::max(0.0, s.lineWidth));
  cairo_set_line_cap(cr, s.cap == LineCap::Round ? CAIRO_LINE_CAP_ROUND
                         : s.cap == LineCap::Square ? CAIRO_LINE_CAP_SQUARE : CAIRO_LINE_CAP_BUTT);
  cairo_set_line_join(cr, s.join == LineJoin::Round ? CAIRO_LINE_JOIN_ROUND
                          : s.join == LineJoin::Bevel ? CAIRO_LINE_JOIN_BEVEL : CAIRO_LINE_JOIN_MITER);
  // A miter is never shorter than the line is wide, so limits below 1 mean nothing; they, and NaN,
  // become 1.
  cairo_set_miter_limit(cr, s.miterLimit > 1 ? s.miterLimit : 1);
  // A pattern of nothing but zeros, or with negative lengths, draws solid.
  bool usable = !s.dashPattern.empty() &&
                std::all_of(s.dashPattern.begin(), s.dashPattern.end(), [](double d) { return d >= 0; }) &&
                std::any_of(s.dashPattern.begin(), s.dashPattern.end(), [](double d) { return d > 0; });
  // cairo puts the context into an error state for a negative or all-zero pattern, and nothing
  // drawn after that would show. The other branch also clears dashes left by an earlier stroke.
  if (usable) cairo_set_dash(cr, s.dashPattern.data(), static_cast<int>(s.dashPattern.size()), s.dashPhase);
  else cairo_set_dash(cr, nullptr, 0, 0);
}

cairo_operator_t op(CompositeOp o) {
  switch (o) {
    case CompositeOp::SourceOver: return CAIRO_OPERATOR_OVER;
    case CompositeOp::SourceAtop: return CAIRO_OPERATOR_ATOP;
    // IN and DEST_IN are unbounded in cairo: they also clear the target outside the shape drawn,
    // as far as the clip reaches.
    case CompositeOp::SourceIn: return CAIRO_OPERATOR_IN;
    case CompositeOp::DestinationIn: return CAIRO_OPERATOR_DEST_IN;
    case CompositeOp::DestinationOut: return CAIRO_OPERATOR_DEST_OUT;
    case CompositeOp::Copy: return CAIRO_OPERATOR_SOURCE;
    case CompositeOp::Clear: return CAIRO_OPERATOR_CLEAR;
  }
  return CAIRO_OPERATOR_OVER;
}

// The cast only satisfies cairo's signature: the pixels are const, so the surface is to be read
// from and never drawn on. Rows are packed, four bytes a pixel. The caller destroys the surface.
cairo_surface_t* wrap(const Image& image) {
  auto* data = reinterpret_cast<unsigned char*>(const_cast<uint32_t*>(image.premultiplied()));
  return cairo_image_surface_create_for_data(data, CAIRO_FORMAT_ARGB32, image.width(), image.height(),
                                             image.width() * 4);
}

namespace {

// Paints the pixels `src` of the surface into `dst` (user space, y down),
// stretched, or repeated at the image's own scale.
void drawPart(cairo_t* cr, cairo_surface_t* surface, const Rect& src, const Rect& dst, bool tile, double scale,
              double alpha) {
  // A cap inset of 0 gives parts without width or height; leaving here also keeps the divisions
  // below from a zero divisor.
  if (src.width() <= 0 || src.height() <= 0 || dst.width() <= 0 || dst.height() <= 0) return;
  // The part is a surface of its own so that padding and repeating happen at its edges, not at
  // those of the whole image.
  cairo_surface_t* part = cairo_surface_create_for_rectangle(surface, src.minX(), src.minY(), src.width(), src.height());
  cairo_pattern_t* pattern = cairo_pattern_create_for_surface(part);
  cairo_matrix_t m;
  // A pattern's matrix leads from user space to the source, so the scale is source pixels per user
  // unit. With 20 pixels stretched over 10 units starting at x = 5 it is 2, and user x = 10 reads
  // source x = (10 - 5) * 2 = 10.
  if (tile) cairo_matrix_init_scale(&m, scale, scale);
  else cairo_matrix_init_scale(&m, src.width() / dst.width(), src.height() / dst.height());
  cairo_matrix_translate(&m, -dst.minX(), -dst.minY());
  cairo_pattern_set_matrix(pattern, &m);
  cairo_pattern_set_filter(pattern, CAIRO_FILTER_GOOD);
  cairo_pattern_set_extend(pattern, tile ? CAIRO_EXTEND_REPEAT : CAIRO_EXTEND_PAD);
  cairo_save(cr);
  // The current path should be empty here: the rectangle is added to it, and cairo_clip uses up
  // the whole path.
  cairo_rectangle(cr, dst.minX(), dst.minY(), dst.width(), dst.height());
  cairo_clip(cr);
  cairo_set_source(cr, pattern);
  cairo_paint_with_alpha(cr, std::min(alpha, 1.0));
  cairo_restore(cr);
  cairo_pattern_destroy(pattern);
  cairo_surface_destroy(part);
}

// Cuts [0, whole) at two insets; insets that do not fit are shrunk in
// proportion, as the caps of a box smaller than they are.
std::array<double, 4> cuts(double whole, double lead, double trail) {
  lead = std::max(0.0, lead);
  trail = std::max(0.0, trail);
  // Insets of 12 and 8 in a box of 10 give k = 0.5, so 6 and 4, and the cuts 0, 6, 6, 10 with an
  // empty middle.
  if (lead + trail > whole && lead + trail > 0) {
    const double k = whole / (lead + trail);
    lead *= k;
    trail *= k;
  }
  return {0, lead, whole - trail, whole};
}

// Moves inner cuts onto whole device pixels, so neighbouring parts meet
// without a faint seam of half-covered pixels between them.
void snapCuts(cairo_t* cr, std::array<double, 4>& c, double origin, bool horizontal) {
  // The outer cuts stay on the destination's own edges. At two device pixels a unit and origin 0,
  // a cut at 3.3 lies at 6.6, rounds to 7 and returns as 3.5.
  for (int i = 1; i <= 2; ++i) {
    double x = horizontal ? origin + c[i] : 0, y = horizontal ? 0 : origin + c[i];
    cairo_user_to_device(cr, &x, &y);
    (horizontal ? x : y) = std::round(horizontal ? x : y);
    cairo_device_to_user(cr, &x, &y);
    // Rounding could carry a cut past the box in a very small destination.
    c[i] = std::clamp((horizontal ? x : y) - origin, c[0], c[3]);
  }
  if (c[2] < c[1]) c[2] = c[1];
}

}  // namespace

void drawImage(cairo_t* cr, const Image& image, const Rect& dest, double alpha) {
  if (image.isEmpty() || dest.width() <= 0 || dest.height() <= 0 || alpha <= 0) return;
  cairo_surface_t* surface = wrap(image);
  const Rect whole = Rect::make(0, 0, image.width(), image.height());
  // Without cap insets the resizing mode is not consulted; the whole image is stretched.
  if (!image.hasCapInsets()) {
    drawPart(cr, surface, whole, dest, false, image.scale(), alpha);
    cairo_surface_destroy(surface);
    return;
  }
  // Nine parts: corners at their size, edges along one axis, the middle along both.
  const EdgeInsets& in = image.capInsets();
  const double k = image.scale();
  // Insets are in user units, so the source cuts scale them to pixels: an inset of 4 at scale 2
  // takes 8 source pixels and fills 4 units.
  const auto sx = cuts(image.width(), in.left * k, in.right * k), sy = cuts(image.height(), in.top * k, in.bottom * k);
  auto dx = cuts(dest.width(), in.left, in.right), dy = cuts(dest.height(), in.top, in.bottom);
  snapCuts(cr, dx, dest.minX(), true);
  snapCuts(cr, dy, dest.minY(), false);
  const bool tile = image.resizingMode() == ImageResizingMode::Tile;
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      const Rect src = Rect::make(sx[col], sy[row], sx[col + 1] - sx[col], sy[row + 1] - sy[row]);
      const Rect dst = Rect::make(dest.minX() + dx[col], dest.minY() + dy[row], dx[col + 1] - dx[col],
                                  dy[row + 1] - dy[row]);
      // Corners are never repeated, even in tile mode.
      const bool stretches = col == 1 || row == 1;
      drawPart(cr, surface, src, dst, tile && stretches, k, alpha);
    }
  }
  cairo_surface_destroy(surface);
}

bool userSpaceIsYUp(cairo_t* cr) {
  cairo_matrix_t m;
  cairo_get_matrix(cr, &m);
  // A negative determinant means the transform mirrors: a scale of (1, -1) gives -1, while a half
  // turn, (-1, -1), gives 1.
  return m.xx * m.yy - m.xy * m.yx < 0;
}

std::vector<Stop> normalizedStops(const std::vector<Color>& colors, const std::vector<double>& locations) {
  std::vector<Stop> given;
  for (size_t i = 0; i < colors.size() && i < locations.size(); ++i) given.push_back({locations[i], colors[i]});
  if (given.empty()) return {};
  // Stable, because two stops at one offset make a hard edge and their order says which colour
  // lies on which side.
  std::stable_sort(given.begin(), given.end(), [](const Stop& a, const Stop& b) { return a.offset < b.offset; });
  auto colorAt = [&](double x) {
    if (x <= given.front().offset) return given.front().color;
    if (x >= given.back().offset) return given.back().color;
    for (size_t i = 0; i + 1 < given.size(); ++i) {
      const Stop &a = given[i], &b = given[i + 1];
      if (x >= a.offset && x <= b.offset) {
        double t = b.offset > a.offset ? (x - a.offset) / (b.offset - a.offset) : 1;
        return Color{a.color.r + (b.color.r - a.color.r) * t, a.color.g + (b.color.g - a.color.g) * t,
                     a.color.b + (b.color.b - a.color.b) * t, a.color.a + (b.color.a - a.color.a) * t};
      }
    }
    return given.back().color;
  };
  // The ends are computed, so only stops strictly inside are copied. With stops at -1 and 1, the
  // colour at 0 is taken at t = 0.5, halfway between them. A result that is not empty has at least
  // two stops.
  std::vector<Stop> out{{0, colorAt(0)}};
  for (const Stop& s : given)
    if (s.offset > 0 && s.offset < 1) out.push_back(s);
  out.push_back({1, colorAt(1)});
  return out;
}

// cairo keeps stops of equal offset in the order they are added, so the list's order must be kept.
void addStops(cairo_pattern_t* pattern, const std::vector<Stop>& stops, double alphaFactor) {
  for (const Stop& s : stops)
    cairo_pattern_add_color_stop_rgba(pattern, s.offset, s.color.r, s.color.g, s.color.b,
                                      std::clamp(s.color.a * alphaFactor, 0.0, 1.0));
}

}  // namespace gp::cairo
