/*
 * Draws a swatch as a plain disc or as a colour wheel ring, with the selection shown by a border
 * on the layer rather than in the drawing. Colour, selection and kind are fixed at construction,
 * so another state needs a new swatch.
 */
#include "app/settingswindow/ColorSwatch.h"

#include <cmath>
#include <numbers>

#include "platform/graphics/Painter.h"
#include "platform/graphics/Path.h"
#include "platform/ui/SystemColors.h"

namespace gp {
namespace {

constexpr double kDisc = 22;
constexpr double kHole = 10;

// The rainbow's stops around the ring, red again at the end.
const DynamicColor kRainbow[] = {colors::kRed, colors::kYellow, colors::kGreen, DynamicColor::fixed(Color::rgb(0.35, 0.78, 0.98)),
                                 colors::kBlue, colors::kPurple, colors::kRed};

// Blends the three colour channels only; the alpha of both ends is ignored.
Color lerp(Color a, Color b, double t) {
  return Color::rgb(a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t);
}

}  // namespace

ColorSwatch::ColorSwatch(std::optional<Color> color, bool selected, bool rainbow)
    : color_(color), selected_(selected), rainbow_(rainbow) {
  layer()->name = rainbow ? "rainbowSwatch" : "colorSwatch";
  setFlipped(true);
  setDrawsContent(true);
  setFrameSize({kSize, kSize});
}

void ColorSwatch::mouseDown(const Event&) {
  if (onClick) onClick();
}

void ColorSwatch::updateLayer() {
  Layer& l = *layer();
  // Half of the 28 point side turns the square border into a circle.
  l.cornerRadius = selected_ ? kSize / 2 : 0;
  l.borderWidth = selected_ ? 2 : 0;
  l.borderColor = resolve(colors::kLabel.withAlpha(0.8));
}

void ColorSwatch::draw(Painter& painter, const Rect&) {
  updateLayer();
  // A margin of 3 on each side (3 + 22 + 3 = 28) is wider than the 2 point border of a selected
  // swatch.
  const Rect disc = Rect::make(3, 3, kDisc, kDisc);
  if (!rainbow_) {
    if (color_) painter.fill(Path::ellipse(disc), *color_);
    return;
  }
  // A conic sweep from the top, clockwise, drawn as thin wedges and cut to
  // a ring 6 points wide.
  painter.save();
  Path ring = Path::ellipse(disc);
  // Under the even-odd rule the inner circle lies inside two shapes and so is cut out; its offset
  // of 3 + 6 = 9 keeps it concentric with the disc.
  ring.addEllipse(Rect::make(3 + (kDisc - kHole) / 2, 3 + (kDisc - kHole) / 2, kHole, kHole));
  painter.clip(ring, FillRule::EvenOdd);
  const Point c{disc.midX(), disc.midY()};
  constexpr int kWedges = 72;
  // Seven stops make six spans. Wedge 6 has t = 1/12 and pos = 0.5, halfway from red to yellow;
  // the last, wedge 71, has pos of about 5.92, so k + 1 is at most 6 and stays within the array.
  const int stops = static_cast<int>(std::size(kRainbow)) - 1;
  for (int i = 0; i < kWedges; ++i) {
    const double t = static_cast<double>(i) / kWedges;
    const double pos = t * stops;
    const int k = static_cast<int>(pos);
    const Color color = lerp(resolve(kRainbow[k]), resolve(kRainbow[k + 1]), pos - k);
    const double a0 = -std::numbers::pi / 2 + t * 2 * std::numbers::pi;
    // The extra 0.01 radian laps each wedge under the next, so no hairline gaps show between them.
    const double a1 = a0 + 2 * std::numbers::pi / kWedges + 0.01;
    Path wedge;
    // A reach of 20 is well beyond the disc's radius of 11, so the clip, not the wedge's straight
    // edge, shapes the rim.
    wedge.moveTo(c).lineTo({c.x + 20 * std::cos(a0), c.y + 20 * std::sin(a0)});
    wedge.lineTo({c.x + 20 * std::cos(a1), c.y + 20 * std::sin(a1)}).close();
    painter.fill(wedge, color);
  }
  painter.restore();
}

}  // namespace gp
