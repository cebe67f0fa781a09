#include "app/widgets/AppIcon.h"

#include "platform/graphics/Painter.h"

namespace gp {

namespace {

// A four-pointed glint centred at `c`, `r` from the centre to each tip.
Path glint(Point c, double r) {
  const double w = 0.22 * r;  // how far the waist pulls in
  return Path()
      .moveTo({c.x, c.y - r})
      .quadTo({c.x + w, c.y - w}, {c.x + r, c.y})
      .quadTo({c.x + w, c.y + w}, {c.x, c.y + r})
      .quadTo({c.x - w, c.y + w}, {c.x - r, c.y})
      .quadTo({c.x - w, c.y - w}, {c.x, c.y - r})
      .close();
}

}  // namespace

std::shared_ptr<const Image> appIconImage(double points, double scale) {
  const double s = points;
  Image image = Image::drawn({s, s}, scale, [s](Painter& p) {
    // The tile: a continuous-cornered square with a little room around it.
    const Rect tile = Rect::make(0.04 * s, 0.04 * s, 0.92 * s, 0.92 * s);
    const Path tileShape = Path::roundedRect(tile, 0.22 * s, kAllCorners, CornerCurve::Continuous);
    p.fillLinearGradient(tileShape, {Color::rgb(0.23, 0.25, 0.56), Color::rgb(0.07, 0.08, 0.22)}, {0, 1},
                         {0.2 * s, 0.04 * s}, {0.8 * s, 0.96 * s});
    p.stroke(tileShape, Color::white(1, 0.12), StrokeStyle{0.012 * s});

    // The pod: frosted glass across the middle.
    const Rect pod = Rect::make(0.16 * s, 0.38 * s, 0.68 * s, 0.3 * s);
    const Path podShape = Path::roundedRect(pod, pod.height() / 2);
    p.fillLinearGradient(podShape, {Color::white(1, 0.24), Color::white(1, 0.08)}, {0, 1}, {0, pod.minY()},
                         {0, pod.maxY()});
    p.stroke(podShape, Color::white(1, 0.38), StrokeStyle{0.016 * s});

    // Three status lights with their glow: needs, working, done.
    const Color lights[] = {Color::rgb(1.0, 0.32, 0.34), Color::rgb(0.27, 0.6, 1.0), Color::rgb(0.22, 0.82, 0.45)};
    for (int i = 0; i < 3; ++i) {
      const Point c{(0.33 + 0.17 * i) * s, pod.midY()};
      const double r = 0.062 * s;
      p.setShadow(PainterShadow{lights[i].withAlpha(0.85), 0.06 * s, {}});
      p.fill(Path::ellipse(Rect::make(c.x - r, c.y - r, 2 * r, 2 * r)), lights[i]);
      p.setShadow(std::nullopt);
      const double hr = 0.022 * s;  // a highlight, up and to the left
      p.fill(Path::ellipse(Rect::make(c.x - 0.028 * s - hr, c.y - 0.028 * s - hr, 2 * hr, 2 * hr)),
             Color::white(1, 0.55));
    }

    // The glint above the pod's right end.
    p.setShadow(PainterShadow{Color::rgb(1, 0.85, 0.45, 0.9), 0.04 * s, {}});
    p.fill(glint({0.73 * s, 0.24 * s}, 0.1 * s), Color::rgb(1, 0.95, 0.78));
    p.fill(glint({0.86 * s, 0.33 * s}, 0.045 * s), Color::rgb(1, 0.95, 0.78, 0.85));
    p.setShadow(std::nullopt);
  });
  return std::make_shared<const Image>(std::move(image));
}

}  // namespace gp
