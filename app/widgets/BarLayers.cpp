/*
 * Colours and sizes the layers of a thin bar. apply() does all of it in one pass from its
 * arguments and stores none of them, so the owner calls it again whenever size, percentage, theme
 * or appearance changes.
 */
#include "app/widgets/BarLayers.h"

#include <algorithm>

#include "app/settings/Status.h"
#include "app/settings/Theme.h"

namespace gp {

void styleWellLip(GradientLayer& lip, const AppSettings& settings, Appearance appearance) {
  if (!Theme::shadow(appearance, settings)) {
    lip.hidden = true;
    return;
  }
  // Undoes the hiding left by an earlier call under a theme without shadows.
  lip.hidden = false;
  lip.startPoint = {0.5, 1};
  lip.endPoint = {0.5, 0};
  lip.colors = {Color::white(0, 0.22), Color::clear()};
  lip.locations = {0, 0.7};
}

BarLayers::BarLayers(std::shared_ptr<Layer> host)
    : host_(std::move(host)), track_(Layer::create()), lip_(GradientLayer::create()),
      fill_(Layer::create()) {
  track_->name = "track";
  fill_->name = "fill";
  lip_->name = "lip";
  for (const auto& l : {track_, fill_, std::shared_ptr<Layer>(lip_)}) {
    l->cornerRadius = kCornerRadius;
    host_->addSublayer(l);
  }
}

void BarLayers::apply(Size size, int pct, const AppSettings& settings, Appearance appearance) {
  // Clamped before both uses, so 130 gets the tint and the width of 100.
  pct = std::clamp(pct, 0, 100);
  track_->backgroundColor = Theme::barTrack(settings).resolve(appearance);
  fill_->backgroundColor = Status::usageTint(pct, settings).resolve(appearance);
  styleWellLip(*lip_, settings, appearance);
  track_->setFrame(Rect::ofSize(size));
  lip_->setFrame(Rect::ofSize(size));
  // 45 % of a 200-point bar is 90 points.
  fill_->setFrame(Rect::make(0, 0, pct * size.width / 100.0, size.height));
}

}  // namespace gp
