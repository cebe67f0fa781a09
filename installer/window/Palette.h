#pragma once
// The installer's fixed look: its colours (light and dark where the two
// differ) and its one font family. The installer has no settings and no
// themes, so these never change while it runs.
#include "platform/graphics/Color.h"
#include "platform/graphics/FontDescriptor.h"

namespace gp::installer {

namespace icolor {

constexpr DynamicColor grey(double lightWhite, double lightAlpha, double darkWhite, double darkAlpha) {
  return {Color::white(lightWhite, lightAlpha), Color::white(darkWhite, darkAlpha)};
}

inline constexpr DynamicColor kBase{Color::white(1), Color::rgb(0.12, 0.12, 0.13)};  // window background
inline constexpr DynamicColor kCard = grey(1, 0.5, 1, 0.06);          // card background
inline constexpr DynamicColor kCardHi = grey(0, 0.04, 1, 0.13);       // symbol box of an idle card
inline constexpr DynamicColor kText = grey(0, 0.88, 1, 0.94);         // headline, card names
inline constexpr DynamicColor kText2 = grey(0, 0.56, 1, 0.62);        // subhead
inline constexpr DynamicColor kText3 = grey(0, 0.36, 1, 0.40);        // status lines, uninstall link
inline constexpr DynamicColor kHairline = grey(0, 0.07, 1, 0.12);     // card and box borders
inline constexpr DynamicColor kTrack = grey(0, 0.08, 1, 0.08);        // progress track

inline constexpr DynamicColor kWorking = DynamicColor::fixed(Color::rgb(0.27, 0.62, 1.0));
inline constexpr DynamicColor kDone = DynamicColor::fixed(Color::rgb(0.26, 0.82, 0.49));
inline constexpr DynamicColor kDoneFill = DynamicColor::fixed(Color::rgb(0.12, 0.55, 0.31));
inline constexpr DynamicColor kNeeds = DynamicColor::fixed(Color::rgb(1.0, 0.32, 0.34));
inline constexpr DynamicColor kIdle = DynamicColor::fixed(Color::rgb(0.62, 0.66, 0.72));
inline constexpr DynamicColor kIris = DynamicColor::fixed(Color::rgb(0.486, 0.549, 1.0));

}  // namespace icolor

// The rounded face the app uses too; the plain system face where the
// machine has no rounded one (the font catalogue falls back by itself).
constexpr FontDescriptor roundedFont(double size, FontWeight weight = FontWeight::Regular) {
  return FontDescriptor::rounded(size, weight);
}

}  // namespace gp::installer
