#pragma once
// Colour arithmetic behind the themes: WCAG luminance, the two readability
// searches, a per-channel shift and a per-channel blend. Every result is an
// opaque sRGB colour once anything has changed; a dynamic colour is worked out
// separately for its light and dark variant, so dynamic inputs pair up by
// appearance.
#include "platform/graphics/Color.h"

namespace gp {

// Relative luminance of the sRGB components (alpha ignored).
double wcagLuminance(const Color& c);

// Scaled toward black in 3 % steps (at most 40) until its luminance is at
// most 0.183, where white text on it reaches a contrast ratio of about 4.5.
Color deepenedForWhiteText(const Color& c);
DynamicColor deepenedForWhiteText(const DynamicColor& c);

// Moved toward black (light bed) or white (dark bed) in 3 % steps (at most 40)
// until its contrast ratio against the bed is at least 4.5.
Color contrastedForTintedBed(const Color& c, const Color& bed);
DynamicColor contrastedForTintedBed(const DynamicColor& c, const DynamicColor& bed);

// c + (to - like) per channel, clamped to 0…1.
Color themeShifted(const Color& c, const Color& like, const Color& to);
DynamicColor themeShifted(const DynamicColor& c, const DynamicColor& like, const DynamicColor& to);

// c × fraction + base × (1 - fraction) per channel; the fraction is not clamped.
Color themeBlended(const Color& c, double fraction, const Color& base);
DynamicColor themeBlended(const DynamicColor& c, double fraction, const DynamicColor& base);

}  // namespace gp
