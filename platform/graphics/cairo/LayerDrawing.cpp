// What each kind of layer draws in its own space: background, contents
// image, gradient, shape, text and border.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/graphics/GradientLayer.h"
#include "platform/graphics/ShapeLayer.h"
#include "platform/graphics/StrokeReach.h"
#include "platform/graphics/cairo/CairoSupport.h"
#include "platform/graphics/cairo/ClipStamp.h"
#include "platform/graphics/cairo/RenderTree.h"
#include "platform/graphics/cairo/TextDrawing.h"

namespace gp::render {

namespace {

// Makes user space y-down with the origin at the on-screen top-left corner
// of `box`, whichever way the layer's own space runs.
void enterUprightBox(cairo_t* cr, const Rect& box) {
  if (cairo::userSpaceIsYUp(cr)) {
    cairo_translate(cr, box.minX(), box.maxY());
    cairo_scale(cr, 1, -1);
  } else {
    cairo_translate(cr, box.minX(), box.minY());
  }
}

// Where the contents image goes in an upright box of size w × h.
Rect placeContents(ContentsGravity g, double w, double h, double iw, double ih) {
  switch (g) {
    case ContentsGravity::Resize: return Rect::make(0, 0, w, h);
    case ContentsGravity::ResizeAspect:
    case ContentsGravity::ResizeAspectFill: {
      double k = g == ContentsGravity::ResizeAspect ? std::min(w / iw, h / ih) : std::max(w / iw, h / ih);
      return Rect::make((w - iw * k) / 2, (h - ih * k) / 2, iw * k, ih * k);
    }
    default: break;
  }
  double x = (w - iw) / 2, y = (h - ih) / 2;
  switch (g) {
    case ContentsGravity::Top: y = 0; break;
    case ContentsGravity::Bottom: y = h - ih; break;
    case ContentsGravity::Left: x = 0; break;
    case ContentsGravity::Right: x = w - iw; break;
    case ContentsGravity::TopLeft: x = 0, y = 0; break;
    case ContentsGravity::TopRight: x = w - iw, y = 0; break;
    case ContentsGravity::BottomLeft: x = 0, y = h - ih; break;
    case ContentsGravity::BottomRight: x = w - iw, y = h - ih; break;
    default: break;
  }
  return Rect::make(x, y, iw, ih);
}

Point unitPoint(const Rect& b, Point u) { return {b.minX() + u.x * b.width(), b.minY() + u.y * b.height()}; }

void fillBoundsWith(cairo_t* cr, const Rect& b, cairo_pattern_t* p) {
  cairo_new_path(cr);
  cairo_rectangle(cr, b.minX(), b.minY(), b.width(), b.height());
  cairo_set_source(cr, p);
  cairo_fill(cr);
}

// A conic sweep as a mesh of thin sectors with their colours at the edges.
void drawConic(cairo_t* cr, const Rect& b, Point center, double startAngle, const std::vector<cairo::Stop>& stops) {
  double reach = 0;
  for (Point corner : {Point{b.minX(), b.minY()}, Point{b.maxX(), b.minY()}, Point{b.minX(), b.maxY()},
                       Point{b.maxX(), b.maxY()}})
    reach = std::max(reach, std::hypot(corner.x - center.x, corner.y - center.y));
  reach += 1;
  auto colorAt = [&](double f) {
    for (size_t i = 0; i + 1 < stops.size(); ++i)
      if (f <= stops[i + 1].offset) {
        double span = stops[i + 1].offset - stops[i].offset;
        double k = span > 0 ? (f - stops[i].offset) / span : 1;
        const Color &a = stops[i].color, &c = stops[i + 1].color;
        return Color{a.r + (c.r - a.r) * k, a.g + (c.g - a.g) * k, a.b + (c.b - a.b) * k, a.a + (c.a - a.a) * k};
      }
    return stops.back().color;
  };
  constexpr int kSectors = 96;
  cairo_pattern_t* mesh = cairo_pattern_create_mesh();
  for (int i = 0; i < kSectors; ++i) {
    double f0 = double(i) / kSectors, f1 = double(i + 1) / kSectors;
    double a0 = startAngle + f0 * 2 * std::numbers::pi, a1 = startAngle + f1 * 2 * std::numbers::pi;
    double k = 4.0 / 3.0 * std::tan((a1 - a0) / 4) * reach;
    Point p0{center.x + reach * std::cos(a0), center.y + reach * std::sin(a0)};
    Point p1{center.x + reach * std::cos(a1), center.y + reach * std::sin(a1)};
    Color c0 = colorAt(f0), c1 = colorAt(f1);
    cairo_mesh_pattern_begin_patch(mesh);
    cairo_mesh_pattern_move_to(mesh, center.x, center.y);
    cairo_mesh_pattern_line_to(mesh, p0.x, p0.y);
    cairo_mesh_pattern_curve_to(mesh, p0.x - k * std::sin(a0), p0.y + k * std::cos(a0), p1.x + k * std::sin(a1),
                                p1.y - k * std::cos(a1), p1.x, p1.y);
    cairo_mesh_pattern_line_to(mesh, center.x, center.y);
    cairo_mesh_pattern_set_corner_color_rgba(mesh, 0, c0.r, c0.g, c0.b, c0.a);
    cairo_mesh_pattern_set_corner_color_rgba(mesh, 1, c0.r, c0.g, c0.b, c0.a);
    cairo_mesh_pattern_set_corner_color_rgba(mesh, 2, c1.r, c1.g, c1.b, c1.a);
    cairo_mesh_pattern_set_corner_color_rgba(mesh, 3, c1.r, c1.g, c1.b, c1.a);
    cairo_mesh_pattern_end_patch(mesh);
  }
  fillBoundsWith(cr, b, mesh);
  cairo_pattern_destroy(mesh);
}

void drawGradient(cairo_t* cr, const GradientLayer& g) {
  std::vector<cairo::Stop> stops = cairo::normalizedStops(g.colors, g.effectiveLocations());
  Rect b = g.bounds.standardized();
  if (stops.empty() || b.isEmpty()) return;
  Point s = unitPoint(b, g.startPoint), e = unitPoint(b, g.endPoint);
  if (g.type == GradientType::Conic) {
    drawConic(cr, b, s, std::atan2(e.y - s.y, e.x - s.x), stops);
    return;
  }
  cairo_pattern_t* p;
  if (g.type == GradientType::Radial) {
    double rx = std::max(std::abs(e.x - s.x), 1e-6), ry = std::max(std::abs(e.y - s.y), 1e-6);
    p = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    cairo_matrix_t m;
    cairo_matrix_init_scale(&m, 1 / rx, 1 / ry);
    cairo_matrix_translate(&m, -s.x, -s.y);
    cairo_pattern_set_matrix(p, &m);
  } else {
    if (s == e) e.y += 1e-6;  // a zero-length axis shows the last colour
    p = cairo_pattern_create_linear(s.x, s.y, e.x, e.y);
  }
  cairo::addStops(p, stops);
  cairo_pattern_set_extend(p, CAIRO_EXTEND_PAD);
  fillBoundsWith(cr, b, p);
  cairo_pattern_destroy(p);
}

// A device pixel's size in user space, the larger of its sides.
double userPixel(cairo_t* cr) {
  double ux = 1, uy = 1;
  cairo_device_to_user_distance(cr, &ux, &uy);
  return std::max(std::fabs(ux), std::fabs(uy));
}

// Whether the shape animates but its line stays as the model has it (a ring
// that fades, pulses or grows): then the line's coverage is worth keeping.
// A shape that does not animate at all is drawn only when its part of the
// window is.
bool stillLine(const ShapeLayer& shown, const Layer& model) {
  if (&shown == &model || model.kind() != LayerKind::Shape) return false;
  const auto& m = static_cast<const ShapeLayer&>(model);
  return m.path == shown.path && m.lineWidth == shown.lineWidth && m.strokeStart == shown.strokeStart &&
         m.strokeEnd == shown.strokeEnd && m.lineDashPattern == shown.lineDashPattern &&
         m.lineDashPhase == shown.lineDashPhase;
}

// Whether the line also lies where the model has it: else it grows or moves
// with its layer (a sonar ring) and lands elsewhere on the pixels at every
// frame.
bool stillPlace(const Layer& shown, const Layer& model) {
  return model.transform == shown.transform && model.position == shown.position && model.bounds == shown.bounds &&
         model.anchorPoint == shown.anchorPoint;
}

bool dashed(const StrokeStyle& stroke) {
  return std::any_of(stroke.dashPattern.begin(), stroke.dashPattern.end(), [](double d) { return d != 0; });
}

// The largest coverage of a line moving in a loop that the cache keeps for
// each of the loop's ticks.
constexpr int64_t kLoopingLinePixels = int64_t(1) << 16;

// A line that grows or moves with its layer (a sonar ring) is painted
// through its coverage, made at the first part of the frame that draws it
// and painted by the others, as a whole drawing paints it too. Kept in the
// cache, the coverage would be found by no later frame (unless the layer
// loops on ticks: drawShape keeps that one's in the cache).
void drawMovingLine(cairo_t* cr, const ShapeLayer& s, const StrokeStyle& line, const Node& n) {
  if (!n.keptLine) n.keptLine = std::make_shared<cairo::KeptCoverage>();
  const double join = line.join == LineJoin::Miter ? std::max(1.0, line.miterLimit) : 1.0;
  const double reach = line.lineWidth / 2 * join + 1;
  cairo::drawBlurredCoverage(
      cr, s.path.bounds().insetBy(-reach, -reach), 0, s.strokeColor,
      [&](cairo_t* m) {
        cairo::appendPath(m, s.path);
        cairo::applyStroke(m, line);
        cairo_set_source_rgba(m, 0, 0, 0, 1);
        cairo_stroke(m);
      },
      n.keptLine.get());
}

void drawShape(cairo_t* cr, const ShapeLayer& s, const Node& n, ShadowCache* shadows) {
  if (s.path.isEmpty()) return;
  if (s.fillColor.a > 0) {
    cairo_new_path(cr);
    cairo::appendPath(cr, s.path);
    cairo_set_fill_rule(cr, s.fillRule == FillRule::EvenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
    cairo::setColor(cr, s.fillColor);
    cairo_fill(cr);
    // Back to the default: the layers drawn after this one keep no state.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  }
  if (s.strokeColor.a > 0 && s.lineWidth > 0 && s.strokeEnd > s.strokeStart) {
    bool whole = s.strokeStart <= 0 && s.strokeEnd >= 1;
    const StrokeStyle line = s.strokeStyle();
    // A part of a frame away from the line (a dot moving inside a card whose
    // outline is drawn over it) gets nothing of it: not stroked at all.
    if (strokeMisses(s.path, line, clipExtents(cr), userPixel(cr))) return;
    if (whole && shadows && stillLine(s, *n.model)) {
      if (stillPlace(s, *n.model)) {
        if (cairo::drawKeptStroke(cr, s.path, line, s.strokeColor, shadows)) return;
      } else if (!dashed(line) && s.path.isFinite()) {
        // A small one that loops on ticks (a sonar ring) lands on the same
        // few places between pixels, sizes and all, pass after pass.
        if (loopsOnTicks(*n.model) &&
            cairo::drawKeptStroke(cr, s.path, line, s.strokeColor, shadows, kLoopingLinePixels))
          return;
        drawMovingLine(cr, s, line, n);
        return;
      }
    }
    cairo_save(cr);
    cairo_new_path(cr);
    cairo::appendPath(cr, whole ? s.path : s.path.trimmed(s.strokeStart, s.strokeEnd));
    cairo::applyStroke(cr, line);
    cairo::setColor(cr, s.strokeColor);
    cairo_stroke(cr);
    cairo_restore(cr);
  }
}

}  // namespace

bool loopsOnTicks(const Layer& model) {
  bool all = model.hasAnimations();
  model.forEachAnimation([&](const Animation& a) {
    // A cycle of a whole number of ticks shows the same ticks in every pass.
    const double ticks = a.resolvedDuration(Animation::kDefaultDuration) * (a.autoreverses ? 2 : 1) *
                         a.framesPerSecond;
    all = all && a.showsTicks() && a.repeatCount == kRepeatForever && ticks >= 1 &&
          std::abs(ticks - std::round(ticks)) <= 1e-9 * ticks;
  });
  return all;
}

Rect coveredByContents(const Layer& l) {
  if (!l.contents || !l.contents->hasCapInsets() || l.contentsGravity != ContentsGravity::Resize) return {};
  const Image& img = *l.contents;
  const EdgeInsets& caps = img.capInsets();
  // Under a flip the top and bottom caps trade places: the larger serves both.
  const double across = std::max(caps.left, caps.right), down = std::max(caps.top, caps.bottom);
  const double s = img.scale() > 0 ? img.scale() : 1;
  const int x0 = int(std::ceil(across * s)), x1 = img.width() - x0;
  const int y0 = int(std::ceil(down * s)), y1 = img.height() - y0;
  // The stretched middle: small in a mask of rounded corners.
  if (x1 <= x0 || y1 <= y0 || int64_t(x1 - x0) * (y1 - y0) > 4096) return {};
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      if (img.pixel(x, y).a < 255) return {};
  // A point more where the middle is stretched: filtering blends it with the caps.
  return l.bounds.standardized().insetBy(across + 1, down + 1);
}

// How far along each edge a rounded corner reaches, in radii (a continuous
// corner about 1.53); a quarter circle of this many radii, touching both
// edges, bends in less than any corner (checked for circular and continuous
// corners, clamped or not).
constexpr double kCornerReach = 1.6;

Rect coveredByShape(const Layer& l) {
  Rect inner = l.bounds.standardized();
  const double corner = kCornerReach * l.cornerRadius;
  if (l.cornerRadius > 0 && l.maskedCorners != 0) inner = inner.insetBy(corner, corner);
  return inner.isEmpty() ? Rect() : inner;
}

namespace {

// Whether `box` lies inside the bounds and, at each rounded corner, clear of
// what the corner leaves out, or sitting right in the corner where
// `inCorner(corner)` lets it. What a rounded corner leaves out lies between
// the corner and a quarter circle of kCornerReach radii touching both edges
// (a circular or a continuous corner, clamped or not, bends in less).
// Moving a point towards the corner only takes it further in there, so the
// box is clear of it when its vertex nearest the corner is.
template <typename InCorner>
bool withinShape(const Layer& l, const Rect& box, InCorner&& inCorner) {
  const Rect b = l.bounds.standardized();
  if (box.isEmpty() || b.isEmpty() || box.minX() < b.minX() || box.minY() < b.minY() || box.maxX() > b.maxX() ||
      box.maxY() > b.maxY())
    return false;
  if (l.cornerRadius <= 0 || l.maskedCorners == 0) return true;
  const double k = kCornerReach * l.cornerRadius;
  // `dx`, `dy`: the vertex's distances from the corner's two edges.
  const auto clear = [&](CornerMask c, double dx, double dy) {
    if ((l.maskedCorners & c) == 0 || dx >= k || dy >= k || (k - dx) * (k - dx) + (k - dy) * (k - dy) <= k * k)
      return true;
    return dx == 0 && dy == 0 && inCorner(c);
  };
  const double left = box.minX() - b.minX(), right = b.maxX() - box.maxX();
  const double low = box.minY() - b.minY(), high = b.maxY() - box.maxY();
  return clear(kCornerMinXMinY, left, low) && clear(kCornerMaxXMinY, right, low) &&
         clear(kCornerMinXMaxY, left, high) && clear(kCornerMaxXMaxY, right, high);
}

// The radius a rounded outline of the layer's bounds draws its corners
// with, and how far along each edge they reach (as Path::addRoundedRect
// finds them).
struct Corner {
  double radius, reach;
};

Corner cornerOf(const Layer& l) {
  const Rect b = l.bounds.standardized();
  const double half = std::min(b.width(), b.height()) / 2;
  const double radius = std::clamp(l.cornerRadius, 0.0, half);
  return {radius, l.cornerCurve == CornerCurve::Continuous ? std::min(radius * kContinuousCornerReach, half) : radius};
}

}  // namespace

bool shapeCovers(const Layer& l, const Rect& box) {
  return withinShape(l, box, [](CornerMask) { return false; });
}

bool shapeHolds(const Layer& l, const Layer& inner, const Rect& at, CornerMask innerCorners) {
  const Corner mine = cornerOf(l), theirs = cornerOf(inner);
  // The same corner; or a circular one inside a circular corner of a larger
  // radius, or a continuous one (unclamped) of a radius as large or larger,
  // which leaves the edge sooner and bends in further.
  const bool same = l.cornerCurve == inner.cornerCurve && mine.radius == theirs.radius && mine.reach == theirs.reach;
  const bool more = l.cornerCurve == CornerCurve::Circular && theirs.radius >= mine.radius &&
                    (inner.cornerCurve == CornerCurve::Circular ||
                     theirs.reach == theirs.radius * kContinuousCornerReach);
  return withinShape(l, at, [&](CornerMask c) { return (same || more) && (innerCorners & c) != 0; });
}

void appendBoundsShape(cairo_t* cr, const Layer& l) {
  if (l.cornerRadius > 0 && l.maskedCorners != 0) {
    cairo::appendPath(cr, l.boundsShape());
    return;
  }
  // The same points, in the same order, as Path::rect gives.
  const Rect r = l.bounds.standardized();
  if (!std::isfinite(r.minX() + r.minY() + r.maxX() + r.maxY())) return;
  cairo_move_to(cr, r.minX(), r.minY());
  cairo_line_to(cr, r.maxX(), r.minY());
  cairo_line_to(cr, r.maxX(), r.maxY());
  cairo_line_to(cr, r.minX(), r.maxY());
  cairo_close_path(cr);
}

void clipToBounds(cairo_t* cr, const Layer& l) {
  if (!l.masksToBounds) return;
  cairo_new_path(cr);
  appendBoundsShape(cr, l);
  cairo::clipStamped(cr);
}

bool drawsInBounds(const Layer& l) {
  return l.kind() != LayerKind::Plain || l.contents || l.backgroundColor.a > 0 ||
         (l.borderWidth > 0 && l.borderColor.a > 0);
}

void drawOwnClipped(cairo_t* cr, const Node& n, ShadowCache* shadows) {
  const Layer& l = *n.layer;
  // A plain layer's own drawing is its contents alone.
  const bool clipped = l.masksToBounds && (l.contents || l.kind() != LayerKind::Plain);
  const cairo::KeepClipStamp keepStamp(cr);
  if (clipped) {
    cairo_save(cr);
    clipToBounds(cr, l);
  }
  drawContents(cr, l);
  drawOwnContent(cr, n, shadows);
  if (clipped) cairo_restore(cr);
}

void drawBackground(cairo_t* cr, const Layer& l) {
  if (l.backgroundColor.a <= 0 || l.bounds.isEmpty()) return;
  cairo::setColor(cr, l.backgroundColor);
  if (shapeCovers(l, clipExtents(cr))) {
    cairo_paint(cr);
    return;
  }
  cairo_new_path(cr);
  appendBoundsShape(cr, l);
  cairo_fill(cr);
}

void drawContents(cairo_t* cr, const Layer& l) {
  if (!l.contents || l.contents->isEmpty() || l.bounds.isEmpty()) return;
  const Image& img = *l.contents;
  double k = l.contentsScale > 0 ? l.contentsScale : 1;
  Rect b = l.bounds.standardized();
  const cairo::KeepTransform kept(cr);
  enterUprightBox(cr, b);
  Rect dest = placeContents(l.contentsGravity, b.width(), b.height(), img.width() / k, img.height() / k);
  cairo::drawImage(cr, img, dest, 1);
}

bool keepsLineCoverage(const ShapeLayer& shown, const Layer& model) {
  return stillLine(shown, model) && stillPlace(shown, model);
}

void drawOwnContent(cairo_t* cr, const Node& n, ShadowCache* shadows) {
  const Layer& l = *n.layer;
  switch (l.kind()) {
    case LayerKind::Gradient: drawGradient(cr, static_cast<const GradientLayer&>(l)); break;
    case LayerKind::Shape: drawShape(cr, static_cast<const ShapeLayer&>(l), n, shadows); break;
    case LayerKind::Text:
      if (n.text) {
        const cairo::KeepTransform kept(cr);
        enterUprightBox(cr, l.bounds.standardized());
        text::draw(cr, *n.text);
      }
      break;
    case LayerKind::Plain: break;
  }
}

namespace {
// Outlines of cards up to this size are kept while what they hold moves.
constexpr int64_t kKeptBorderPixels = int64_t(1) << 18;

// Whether the clip (user space) lies wholly inside the border's inner
// edge, away from its corners: a frame's part around a dot in the middle
// of a card, where stroking the card's outline would paint nothing. A
// rounded corner bends only within `reach` of its corner point along each
// edge; a pixel of antialiasing is left each side.
bool clipInsideBorder(cairo_t* cr, const Layer& l, double radius) {
  const Rect clip = clipExtents(cr);
  if (clip.isEmpty()) return true;
  const double pixel = userPixel(cr);
  const Rect b = l.bounds.standardized();
  const double edge = l.borderWidth + pixel;
  double corner = edge;
  if (radius > 0 && l.maskedCorners != 0) {
    const double half = std::min(b.width(), b.height()) / 2;
    const double reach = l.cornerCurve == CornerCurve::Continuous ? std::min(radius * kContinuousCornerReach, half)
                                                                  : std::min(radius, half);
    corner = std::max(edge, l.borderWidth + reach + pixel);
  }
  const auto holds = [&](double dx, double dy) {
    const Rect inside = b.insetBy(dx, dy);
    return !inside.isEmpty() && inside.minX() <= clip.minX() && clip.maxX() <= inside.maxX() &&
           inside.minY() <= clip.minY() && clip.maxY() <= inside.maxY();
  };
  return holds(corner, edge) || holds(edge, corner);
}
}  // namespace

void drawBorder(cairo_t* cr, const Layer& l, ShadowCache* shadows) {
  if (l.borderWidth <= 0 || l.borderColor.a <= 0 || l.bounds.isEmpty()) return;
  double half = l.borderWidth / 2;
  const double radius = std::max(0.0, l.cornerRadius - half);
  if (clipInsideBorder(cr, l, l.cornerRadius > 0 ? radius : 0)) return;
  Rect inner = l.bounds.insetBy(half, half);
  Path outline = l.cornerRadius > 0 && l.maskedCorners != 0
                     ? Path::roundedRect(inner, radius, l.maskedCorners, l.cornerCurve)
                     : Path::rect(inner);
  // A card's outline drawn over what moves inside it, part after part.
  StrokeStyle line;
  line.lineWidth = l.borderWidth;
  line.cap = LineCap::Butt;
  line.join = LineJoin::Miter;
  if (shadows && cairo::drawKeptStroke(cr, outline, line, l.borderColor, shadows, kKeptBorderPixels)) return;
  cairo_save(cr);
  cairo_new_path(cr);
  cairo::appendPath(cr, outline);
  cairo_set_line_width(cr, l.borderWidth);
  cairo::setColor(cr, l.borderColor);
  cairo_stroke(cr);
  cairo_restore(cr);
}

Rect ownContentExtents(const Node& n) {
  const Layer& l = *n.layer;
  Rect b = l.bounds.standardized();
  if (l.kind() == LayerKind::Shape) {
    const auto& s = static_cast<const ShapeLayer&>(l);
    if (s.path.isEmpty() || !s.path.isFinite()) return b;
    double w = s.strokeColor.a > 0 ? s.lineWidth * std::max(1.0, s.miterLimit) / 2 + 1 : 1;
    return b.united(s.path.bounds().insetBy(-w, -w));
  }
  if (l.kind() == LayerKind::Text && n.text) {
    // Text hangs from the top of the bounds and may overflow them.
    Rect ink = n.text->inkBounds().united(n.text->logicalBounds());
    double top = b.maxY();
    return b.united(Rect::make(b.minX() + ink.minX() - 1, top - ink.maxY() - 1, ink.width() + 2, ink.height() + 2))
        .united(Rect::make(b.minX() + ink.minX() - 1, b.minY() + ink.minY() - 1, ink.width() + 2, ink.height() + 2));
  }
  if (l.contents && !l.contents->isEmpty() && !b.isEmpty()) {
    // The placement is upright on screen; the layer's space may run either
    // way, so both readings are covered.
    double k = l.contentsScale > 0 ? l.contentsScale : 1;
    Rect p = placeContents(l.contentsGravity, b.width(), b.height(), l.contents->width() / k,
                           l.contents->height() / k);
    b = b.united(Rect::make(b.minX() + p.minX(), b.minY() + p.minY(), p.width(), p.height()))
            .united(Rect::make(b.minX() + p.minX(), b.maxY() - p.maxY(), p.width(), p.height()));
  }
  return b;
}

}  // namespace gp::render
