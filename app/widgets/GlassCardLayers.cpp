/*
 * Paints a card on the host layer itself, with a counter-glow and a one-point rim as its lowest
 * sublayers. Each apply places everything for the size, then follows either the shadow or the
 * hairline branch. Each branch also resets what the other one sets, so the same layers can switch
 * themes.
 */
#include "app/widgets/GlassCardLayers.h"

#include <algorithm>

#include "app/settings/LayerShadow.h"
#include "app/settings/Theme.h"

namespace gp {

GlassCardLayers::GlassCardLayers(std::shared_ptr<Layer> host, double radius)
    : host_(std::move(host)), radius_(radius), counterGlow_(Layer::create()), rim_(Layer::create()) {
  counterGlow_->name = "counterGlow";
  rim_->name = "rim";
  host_->cornerRadius = radius;
  host_->cornerCurve = CornerCurve::Continuous;
  host_->borderWidth = 1;
  counterGlow_->cornerRadius = radius;
  counterGlow_->cornerCurve = CornerCurve::Continuous;
  host_->insertSublayer(counterGlow_, 0);
  host_->insertSublayer(rim_, 1);
}

void GlassCardLayers::place(Size size) {
  counterGlow_->setFrame(Rect::ofSize(size));
  // The rim spans the straight part of the edge between the corners: a 200 by 100 card with radius
  // 16 gets x 16, y 99 and width 168. A card narrower than two radii gets width 0, not a negative
  // one.
  rim_->setFrame(Rect::make(radius_, size.height - 1, std::max(0.0, size.width - 2 * radius_), 1));
  const Path shape = Path::roundedRect(Rect::ofSize(size), radius_);
  host_->shadowPath = shape;
  counterGlow_->shadowPath = shape;
}

void GlassCardLayers::apply(Size size, const AppSettings& settings, Appearance appearance) {
  place(size);
  const Color fill = Theme::cardFill(settings).resolve(appearance);
  host_->backgroundColor = fill;
  if (auto shadowSpec = Theme::shadow(appearance, settings)) {
    host_->borderWidth = 0;
    applyShadowLobe(*host_, shadowSpec->drop, appearance);
    // This layer lies over the host's background, so it takes the same fill.
    counterGlow_->backgroundColor = fill;
    if (shadowSpec->counterGlow) applyShadowLobe(*counterGlow_, *shadowSpec->counterGlow, appearance);
    else counterGlow_->shadowOpacity = 0;
    rim_->hidden = !shadowSpec->rimHighlight;
    if (shadowSpec->rimHighlight) rim_->backgroundColor = shadowSpec->rimHighlight->resolve(appearance);
    return;
  }
  host_->borderWidth = 1;
  host_->borderColor = Theme::hairline(settings).resolve(appearance);
  host_->shadowOpacity = 0;
  rim_->hidden = true;
  counterGlow_->shadowOpacity = 0;
  // Clear lets the host's fill show through when there is no shadow.
  counterGlow_->backgroundColor = Color::clear();
}

}  // namespace gp
