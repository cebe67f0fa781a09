/*
 * Paints a chip from two stacked layers. Styling sets the colours, the border and the shadows, and
 * layout sets the frames, corners and shadow paths. The class puts both layers into its host once,
 * at construction, and runs the two steps on them at each apply, so a change of theme, appearance
 * or size reuses the same layers.
 */
#include "app/widgets/ChipSurface.h"

#include "app/settings/LayerShadow.h"
#include "app/settings/Theme.h"

namespace gp {

void styleChipSurface(Layer& fill, Layer& glow, const AppSettings& settings, Appearance appearance) {
  fill.backgroundColor = Theme::cardFill(settings).resolve(appearance);
  const auto shadowSpec = Theme::shadow(appearance, settings);
  if (!shadowSpec) {
    fill.borderWidth = 1;
    fill.borderColor = Theme::hairline(settings).resolve(appearance);
    // The layers are restyled in place, so both opacities must be cleared here or the shadow of an
    // earlier theme would stay visible behind the hairline.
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
  fill.cornerRadius = radius;
  glow.cornerRadius = radius;
  fill.cornerCurve = glow.cornerCurve = CornerCurve::Continuous;
  if (bounds.width() > 0 && bounds.height() > 0) {
    // The path is in each layer's own coordinates, so it is built from the size alone. Without an
    // area the earlier path stays.
    const Path shape = Path::roundedRect(Rect::ofSize(bounds.size), radius);
    fill.shadowPath = shape;
    glow.shadowPath = shape;
  }
}

ChipSurface::ChipSurface(Layer& host, double radius) : radius_(radius) {
  glow_->name = "glow";
  fill_->name = "fill";
  host.insertSublayer(glow_, 0);
  host.insertSublayer(fill_, 1);
}

void ChipSurface::apply(const Rect& bounds, const AppSettings& settings, Appearance appearance) {
  styleChipSurface(*fill_, *glow_, settings, appearance);
  layoutChipSurface(*fill_, *glow_, bounds, radius_);
}

}  // namespace gp
