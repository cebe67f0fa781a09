/*
 * Shows the panel's hue at every saturation and brightness, and turns a point or an arrow key into
 * a new pair of the two. Picks start from the panel's HSB, so the hue carries over even when the
 * colour is grey or black. markPoint is the inverse of the mapping in pickAt; change them
 * together.
 */
#include "platform/ui/ColorPlaneView.h"

#include <algorithm>

#include "platform/graphics/Painter.h"
#include "platform/ui/ColorPanel.h"

namespace gp {

namespace {
constexpr double kPlaneRadius = 5;
constexpr double kMarkRadius = 6;
constexpr double kInset = 4;  // room for the focus ring inside the view
}  // namespace

ColorPlaneView::ColorPlaneView(ColorPanel& panel) : ColorPanelPart(panel) {}

Rect ColorPlaneView::area() const { return bounds().insetBy(kInset, kInset); }

Point ColorPlaneView::markPoint() const {
  const Rect a = area();
  return {a.minX() + panel_.hsb().s * a.size.width, a.minY() + (1 - panel_.hsb().b) * a.size.height};
}

void ColorPlaneView::pickAt(Point local, bool final) {
  const Rect a = area();
  if (a.size.width <= 0 || a.size.height <= 0) return;
  const Point p = local;
  Hsb hsb = panel_.hsb();
  hsb.s = std::clamp((p.x - a.minX()) / a.size.width, 0.0, 1.0);
  // The view's y grows downwards, so brightness is turned over: in an area 100 high starting at y
  // 4, a press at y 29 gives 1 - 25 / 100 = 0.75.
  hsb.b = std::clamp(1 - (p.y - a.minY()) / a.size.height, 0.0, 1.0);
  panel_.userDidPickHsb(hsb, final);
}

void ColorPlaneView::keyDown(const Event& e) {
  const ArrowStep step = arrowStep(e);
  if (!step.any()) {
    View::keyDown(e);
    return;
  }
  Hsb hsb = panel_.hsb();
  // Either sum may leave 0 to 1; userDidPickHsb clamps it, so the mark stops at the edge.
  hsb.s += step.dx / 100.0;
  hsb.b += step.dy / 100.0;
  panel_.userDidPickHsb(hsb, true);
}

void ColorPlaneView::draw(Painter& painter, const Rect&) {
  const Rect r = area();
  const Path shape = Path::roundedRect(r, kPlaneRadius);
  // Three layers build the area: the pure hue, white fading out to the right, then black growing
  // towards the bottom. Black goes last so that the bottom edge is black at every saturation.
  painter.fill(shape, colorFromHsb({panel_.hsb().h, 1, 1}));
  painter.fillLinearGradient(shape, {Color::white(1, 1), Color::white(1, 0)}, {0, 1}, {r.minX(), 0}, {r.maxX(), 0});
  painter.fillLinearGradient(shape, {Color::white(0, 0), Color::white(0, 1)}, {0, 1}, {0, r.minY()}, {0, r.maxY()});
  painter.stroke(shape, Color::white(0, 0.15), StrokeStyle{});

  const Point mark = markPoint();
  const Rect ring = Rect::make(mark.x - kMarkRadius, mark.y - kMarkRadius, 2 * kMarkRadius, 2 * kMarkRadius);
  StrokeStyle thick;
  thick.lineWidth = 2;
  painter.stroke(Path::ellipse(ring.insetBy(-1, -1)), Color::white(0, 0.45), StrokeStyle{});
  painter.stroke(Path::ellipse(ring), Color::white(1), thick);
  // The ring's path runs 1 inside the bounds, 3 outside the area, so a radius of 5 + 3 = 8 keeps
  // its corners concentric with the area's.
  strokeFocusRing(painter, bounds(), kPlaneRadius + kInset - 1);
}

}  // namespace gp
