/*
 * Paints the icon back to front: the tile, the rings with their sweep line, the three lights, then
 * the arrow and tray. Every length is a fraction of the side, so the proportions hold at any size.
 */
#include "installer/window/InstallerIcon.h"

#include <cmath>
#include <numbers>

#include "platform/graphics/Painter.h"

namespace gp::installer {

namespace {

Path circle(Point c, double r) { return Path::ellipse(Rect::make(c.x - r, c.y - r, 2 * r, 2 * r)); }

}  // namespace

std::shared_ptr<const Image> installerIconImage(double points, double scale) {
  const double s = points;
  Image image = Image::drawn({s, s}, scale, [s](Painter& p) {
    // y grows downwards here.
    const Rect tile = Rect::make(0.04 * s, 0.04 * s, 0.92 * s, 0.92 * s);
    const Path tileShape = Path::roundedRect(tile, 0.22 * s, kAllCorners, CornerCurve::Continuous);
    p.fillLinearGradient(tileShape, {Color::rgb(0.33, 0.40, 0.92), Color::rgb(0.09, 0.10, 0.28)}, {0, 1},
                         {0.5 * s, 0.04 * s}, {0.5 * s, 0.96 * s});
    p.stroke(tileShape, Color::white(1, 0.14), StrokeStyle{0.012 * s});

    // Radar rings around the upper middle, and one sweep line.
    const Point centre{0.5 * s, 0.44 * s};
    for (double r : {0.10, 0.19, 0.28})
      p.stroke(circle(centre, r * s), Color::white(1, 0.22), StrokeStyle{0.014 * s});
    // With y growing downwards a negative angle points up: at 128 points the line runs from (64,
    // 56.3) to about (89.3, 31).
    const double sweep = -std::numbers::pi / 4;
    p.stroke(Path().moveTo(centre).lineTo({centre.x + 0.28 * s * std::cos(sweep), centre.y + 0.28 * s * std::sin(sweep)}),
             Color::white(1, 0.55), StrokeStyle{0.018 * s, LineCap::Round});

    // Three lights on the rings: needs, working, done.
    struct Light {
      // The ring is a radius as a fraction of the side and has to equal one of the three radii
      // stroked above, or the light floats off its ring; the angle is in radians.
      double ring, angle;
      Color color;
    };
    const Light lights[] = {{0.19, -2.4, Color::rgb(1.0, 0.32, 0.34)},
                            {0.28, -0.55, Color::rgb(0.27, 0.62, 1.0)},
                            {0.10, 2.2, Color::rgb(0.26, 0.82, 0.49)}};
    for (const Light& l : lights) {
      const Point c{centre.x + l.ring * s * std::cos(l.angle), centre.y + l.ring * s * std::sin(l.angle)};
      // A shadow in the light's own colour makes it glow. It is cleared again before the small
      // highlight, or that and the arrow's strokes would cast it too.
      p.setShadow(PainterShadow{l.color.withAlpha(0.9), 0.05 * s, {}});
      p.fill(circle(c, 0.045 * s), l.color);
      p.setShadow(std::nullopt);
      p.fill(circle({c.x - 0.014 * s, c.y - 0.014 * s}, 0.014 * s), Color::white(1, 0.6));
    }

    // The arrow into the tray.
    const StrokeStyle line{0.034 * s, LineCap::Round, LineJoin::Round};
    const Color white = Color::white(1, 0.95);
    p.stroke(Path().moveTo({0.5 * s, 0.70 * s}).lineTo({0.5 * s, 0.83 * s}), white, line);
    p.stroke(Path().addPolyline({{0.44 * s, 0.775 * s}, {0.5 * s, 0.835 * s}, {0.56 * s, 0.775 * s}}), white, line);
    p.stroke(Path().addPolyline({{0.36 * s, 0.80 * s}, {0.36 * s, 0.87 * s}, {0.64 * s, 0.87 * s}, {0.64 * s, 0.80 * s}}),
             white.withAlpha(0.7), line);
  });
  return std::make_shared<const Image>(std::move(image));
}

}  // namespace gp::installer
