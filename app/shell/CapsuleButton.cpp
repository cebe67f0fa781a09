#include "app/shell/CapsuleButton.h"

#include <algorithm>

#include "platform/ui/StatusBarButton.h"

namespace gp {

void CapsuleButton::update(const std::vector<SessionRow>& rows) {
  segments_ = menuSegments(rows, settings_);
  redraw();
}

void CapsuleButton::tick() {
  if (std::none_of(segments_.begin(), segments_.end(), [](const MenuSeg& s) { return s.pulse; })) return;
  ++spinnerIndex_;
  redraw();
}

void CapsuleButton::redraw() {
  if (!button_) return;
  CapsuleLook look = capsuleLook(segments_, spinnerIndex_, button_->effectiveAppearance(), button_->backingScale());
  if (shown_ && *shown_ == look && button_->image()) return;
  button_->setImage(std::make_shared<const Image>(renderCapsule(look)));
  button_->setTitle("");
  shown_ = std::move(look);
}

}  // namespace gp
