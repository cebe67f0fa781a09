/*
 * Sets up the radial gradient layer once, then gives it the resolved iris colour and the view's
 * current bounds each time updateLayer() runs.
 */
#include "installer/window/GlowView.h"

#include "installer/window/Palette.h"

namespace gp::installer {

GlowView::GlowView() : glow_(GradientLayer::create()) {
  glow_->name = "glow";
  glow_->type = GradientType::Radial;
  glow_->startPoint = {0.5, 0.5};
  glow_->endPoint = {1, 1};  // the radius reaches each edge
  glow_->locations = {0, 1};
  layer()->addSublayer(glow_);
}

void GlowView::updateLayer() {
  const Color iris = resolve(icolor::kIris);
  glow_->colors = {iris.withAlpha(0.30), iris.withAlpha(0)};
  glow_->setFrame(bounds());
}

}  // namespace gp::installer
