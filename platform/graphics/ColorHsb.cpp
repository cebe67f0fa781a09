/*
 * Converts between RGB and hue, saturation and brightness, with the hue circle cut into six
 * sectors starting at red.
 */
#include "platform/graphics/ColorHsb.h"

#include <algorithm>
#include <cmath>

namespace gp {

namespace {
// NaN is tested separately because std::clamp would pass it through.
double clamp01(double v) { return std::isnan(v) ? 0 : std::clamp(v, 0.0, 1.0); }
}  // namespace

Hsb hsbFromColor(const Color& c) {
  const double r = clamp01(c.r), g = clamp01(c.g), b = clamp01(c.b);
  const double hi = std::max({r, g, b}), lo = std::min({r, g, b}), span = hi - lo;
  Hsb out{0, hi > 0 ? span / hi : 0, hi};
  // Greys leave here, before the divisions by span.
  if (span <= 0) return out;
  double h = 0;
  if (hi == r) {
    h = (g - b) / span;
  } else if (hi == g) {
    h = 2 + (b - r) / span;
  } else {
    h = 4 + (r - g) / span;
  }
  h /= 6;
  // Reds leaning to blue come out negative: (1, 0, 0.5) gives −0.5 / 6, which wraps to about
  // 0.917.
  out.h = h < 0 ? h + 1 : h;
  return out;
}

Color colorFromHsb(const Hsb& hsb) {
  double h = std::isnan(hsb.h) ? 0 : hsb.h - std::floor(hsb.h);
  const double s = clamp01(hsb.s), v = clamp01(hsb.b);
  h *= 6;
  // The remainder matters for a tiny negative hue, whose wrapped value can round to 1 and give 6.
  const int sector = static_cast<int>(h) % 6;
  const double f = h - std::floor(h);
  const double p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
  switch (sector) {
    case 0: return Color::rgb(v, t, p);
    case 1: return Color::rgb(q, v, p);
    case 2: return Color::rgb(p, v, t);
    case 3: return Color::rgb(p, q, v);
    case 4: return Color::rgb(t, p, v);
    default: return Color::rgb(v, p, q);
  }
}

}  // namespace gp
