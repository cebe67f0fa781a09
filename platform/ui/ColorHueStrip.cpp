/*
 * Draws the hue strip and turns presses, drags and arrow keys into a new hue. Both routes copy the
 * panel's HSB, change just the hue and hand it to userDidPickHsb, so saturation and brightness are
 * kept. The hue is not stored here: markX reads it back from the panel when drawing.
 */
#include "platform/ui/ColorHueStrip.h"

#include <algorithm>

#include "platform/graphics/Painter.h"
#include "platform/ui/ColorPanel.h"

namespace gp {

namespace {
constexpr double kRadius = 4;
constexpr double kMarkWidth = 6;
constexpr double kInsetX = 4, kInsetY = 5;  // room for the mark and the focus ring
}  // namespace

ColorHueStrip::ColorHueStrip(ColorPanel& panel) : ColorPanelPart(panel) {}

Rect ColorHueStrip::strip() const { return bounds().insetBy(kInsetX, kInsetY); }

double ColorHueStrip::markX() const { return strip().minX() + panel_.hsb().h * strip().size.width; }

void ColorHueStrip::pickAt(Point local, bool final) {
  const Rect r = strip();
  if (r.size.width <= 0) return;
  Hsb hsb = panel_.hsb();
  // With a strip from x 4 to 204, a press at 54 gives (54 - 4) / 200 = 0.25; past either end the
  // hue stays at 0 or 1.
  hsb.h = std::clamp((local.x - r.minX()) / r.size.width, 0.0, 1.0);
  panel_.userDidPickHsb(hsb, final);
}

void ColorHueStrip::keyDown(const Event& e) {
  const ArrowStep step = arrowStep(e);
  if (!step.any()) {
    View::keyDown(e);
    return;
  }
  Hsb hsb = panel_.hsb();
  // One of dx and dy is zero, so the sum is the step in degrees. The panel clamps the result, so
  // the hue stops at the ends and does not wrap.
  hsb.h += (step.dx + step.dy) / 360.0;
  panel_.userDidPickHsb(hsb, true);
}

void ColorHueStrip::draw(Painter& painter, const Rect&) {
  const Rect r = strip();
  const Path shape = Path::roundedRect(r, kRadius);
  std::vector<Color> stops;
  std::vector<double> at;
  for (int i = 0; i <= 6; ++i) {
    stops.push_back(colorFromHsb({i / 6.0 == 1 ? 0 : i / 6.0, 1, 1}));
    at.push_back(i / 6.0);
  }
  painter.fillLinearGradient(shape, stops, at, {r.minX(), 0}, {r.maxX(), 0});
  painter.stroke(shape, Color::white(0, 0.15), StrokeStyle{});

  // Keeps the mark's full width on the strip: at hue 0 its centre sits 3 in from the left edge.
  const double x = std::clamp(markX(), r.minX() + kMarkWidth / 2, r.maxX() - kMarkWidth / 2);
  const Rect mark = Rect::make(x - kMarkWidth / 2, r.minY() - 2, kMarkWidth, r.size.height + 4);
  StrokeStyle thick;
  thick.lineWidth = 2;
  painter.stroke(Path::roundedRect(mark.insetBy(-1, -1), 3), Color::white(0, 0.45), StrokeStyle{});
  painter.stroke(Path::roundedRect(mark, 2), Color::white(1), thick);
  strokeFocusRing(painter, bounds(), kRadius + kInsetX - 1);
}

}  // namespace gp
