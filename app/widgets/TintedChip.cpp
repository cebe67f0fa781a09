/*
 * Derives text and wash from one tint, and clears the fill for an empty text so that no bare wash
 * shows.
 */
#include "app/widgets/TintedChip.h"

#include "app/settings/Theme.h"

namespace gp {

TintedChip::TintedChip() : TextCapsule(Theme::rounded(10, FontWeight::Bold), kHeight, kPad, true) {
  label().setAlignment(TextAlignment::Center);
}

void TintedChip::showTinted(const std::string& text, const DynamicColor& tint) {
  show(text, tint, text.empty() ? DynamicColor::fixed(Color::clear()) : tint.withAlpha(kWashAlpha));
}

}  // namespace gp
