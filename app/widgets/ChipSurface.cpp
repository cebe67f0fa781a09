#include "app/widgets/ChipSurface.h"

#include "app/settings/LayerShadow.h"
#include "app/settings/Theme.h"

namespace gp {

void prepareChipSurface(Layer& fill, double radius) {
  fill.cornerRadius = radius;
  fill.cornerCurve = CornerCurve::Continuous;
  fill.borderWidth = 1;
}

void styleChipSurface(Layer& fill, Layer& glow, const AppSettings& settings, Appearance appearance) {
  fill.backgroundColor = Theme::cardFill(settings).resolve(appearance);
  const auto shadowSpec = Theme::shadow(appearance, settings);
  if (!shadowSpec) {
    fill.borderWidth = 1;
    fill.borderColor = Theme::hairline(settings).resolve(appearance);
    fill.shadowOpacity = 0;
    glow.shadowOpacity = 0;
    return;
  }
  const ShadowSpec small = shadowSpec->small();
  fill.borderWidth = 0;
  applyShadowLobe(fill, small.drop, appearance);
  if (small.counterGlow) applyShadowLobe(glow, *small.counterGlow, appearance);
  else glow.shadowOpacity = 0;
}

void layoutChipSurface(Layer& fill, Layer& glow, const Rect& bounds, double radius) {
  fill.setFrame(bounds);
  glow.setFrame(bounds);
  glow.cornerRadius = radius;
  glow.cornerCurve = CornerCurve::Continuous;
  if (bounds.width() > 0 && bounds.height() > 0) {
    const Path shape = Path::roundedRect(Rect::ofSize(bounds.size), radius);
    fill.shadowPath = shape;
    glow.shadowPath = shape;
  }
}

}  // namespace gp
