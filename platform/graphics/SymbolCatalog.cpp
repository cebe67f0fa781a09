/*
 * Looks up vector glyphs by name, sizes them for a point size and weight, and paints them into a
 * new image or an existing painter. The table of names and drawing functions is sorted once, at
 * construction, and lookups then search it by halves. Each lookup calls the drawing function
 * again, so callers get a drawing of their own. Sizing, image and direct drawing all add one
 * stroke width to the glyph's box, and the last two share one paint routine that works in em
 * units.
 */
#include "platform/graphics/SymbolCatalog.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/Painter.h"

namespace gp {

namespace symbols {
// SymbolDrawings.cpp
std::vector<std::pair<std::string, SymbolDrawing (*)()>> all();
}  // namespace symbols

SymbolCatalog::SymbolCatalog() : entries_(symbols::all()) {
  std::sort(entries_.begin(), entries_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
}

const SymbolCatalog& SymbolCatalog::standard() {
  static const SymbolCatalog catalog;
  return catalog;
}

bool SymbolCatalog::contains(std::string_view name) const { return drawing(name).has_value(); }

std::vector<std::string> SymbolCatalog::names() const {
  std::vector<std::string> out;
  for (const auto& e : entries_) out.push_back(e.first);
  return out;
}

std::optional<SymbolDrawing> SymbolCatalog::drawing(std::string_view name) const {
  auto it = std::lower_bound(entries_.begin(), entries_.end(), name,
                             [](const auto& e, std::string_view n) { return e.first < n; });
  // The search stops at the first name not less than the one asked for, which may be a different
  // one: "pin.f" lands on "pin.fill" and must be refused.
  if (it == entries_.end() || it->first != name) return std::nullopt;
  return it->second();
}

double SymbolCatalog::strokeWidth(FontWeight weight) {
  switch (weight) {
    case FontWeight::UltraLight: return 0.04;
    case FontWeight::Thin: return 0.05;
    case FontWeight::Light: return 0.065;
    case FontWeight::Regular: return 0.08;
    case FontWeight::Medium: return 0.092;
    case FontWeight::Semibold: return 0.105;
    case FontWeight::Bold: return 0.12;
    case FontWeight::Heavy: return 0.14;
    case FontWeight::Black: return 0.16;
  }
  return 0.08;
}

std::optional<Size> SymbolCatalog::size(std::string_view name, const SymbolConfiguration& config) const {
  std::optional<SymbolDrawing> d = drawing(name);
  if (!d) return std::nullopt;
  // image() clamps the point size to the same range, so the glyph fills the size given here. An
  // "xmark" at 13 points, regular, is (0.72 + 0.08) * 13 = 10.4 points square.
  double pt = std::clamp(config.pointSize, 1.0, 1024.0), sw = strokeWidth(config.weight);
  return Size{(d->box.width + sw) * pt, (d->box.height + sw) * pt};
}

namespace {
void paint(Painter& p, const SymbolDrawing& d, double em, FontWeight weight, Color color) {
  double sw = SymbolCatalog::strokeWidth(weight);
  p.save();
  p.scaleBy(em, em);
  // Strokes run along the box's very edge, so half a width of shift keeps their outer half inside.
  // It follows the scaling and is therefore in em.
  p.translate(sw / 2, sw / 2);
  StrokeStyle style{sw, LineCap::Round, LineJoin::Round};
  for (const Path& f : d.fills) p.fill(f, color);
  for (const Path& s : d.strokes) p.stroke(s, color, style);
  p.restore();
}
}  // namespace

std::optional<Image> SymbolCatalog::image(std::string_view name, const SymbolConfiguration& config, double scale,
                                          Color color) const {
  std::optional<SymbolDrawing> d = drawing(name);
  std::optional<Size> s = size(name, config);
  if (!d || !s) return std::nullopt;
  double pt = std::clamp(config.pointSize, 1.0, 1024.0);
  return Image::drawn(*s, scale, [&](Painter& p) { paint(p, *d, pt, config.weight, color); });
}

bool SymbolCatalog::draw(Painter& painter, std::string_view name, const Rect& rect, FontWeight weight,
                         Color color) const {
  std::optional<SymbolDrawing> d = drawing(name);
  if (!d) return false;
  Rect r = rect.standardized();
  double sw = strokeWidth(weight);
  double em = std::min(r.width() / (d->box.width + sw), r.height() / (d->box.height + sw));
  // Written as a negation so that NaN stops here too. The name is known, so a rect without room
  // still returns true.
  if (!(em > 0)) return true;
  painter.save();
  if (painter.currentTransform().determinant() < 0) {
    // User space runs upwards; draw the glyph upright on the canvas.
    painter.translate(0, r.minY() + r.maxY());
    // With the shift before it, this maps y to minY + maxY - y, so the rect lands on itself: in
    // one from 10 to 30, 10 becomes 30.
    painter.scaleBy(1, -1);
  }
  painter.translate(r.midX() - (d->box.width + sw) * em / 2, r.midY() - (d->box.height + sw) * em / 2);
  paint(painter, *d, em, weight, color);
  painter.restore();
  return true;
}

}  // namespace gp
