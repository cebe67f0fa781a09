#pragma once
// Hue, saturation and brightness: the coordinates a colour chooser offers.
// All three run from 0 to 1 (hue 1 is red again).
#include "platform/graphics/Color.h"

namespace gp {

struct Hsb {
  double h = 0;
  double s = 0;
  double b = 0;
  bool operator==(const Hsb&) const = default;
};

// Components outside 0…1 are clamped first. A grey has no hue of its own and
// gives hue 0; black gives saturation 0 too.
Hsb hsbFromColor(const Color& c);
// Opaque; hue wraps, saturation and brightness are clamped.
Color colorFromHsb(const Hsb& hsb);

}  // namespace gp
