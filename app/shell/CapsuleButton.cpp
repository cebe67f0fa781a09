#include "app/shell/CapsuleButton.h"

#include <algorithm>

#include "platform/ui/StatusBarButton.h"

namespace gp {

void CapsuleButton::update(const std::vector<SessionRow>& rows) {
  if (!button_) return;
  CapsuleLook look =
      capsuleLook(menuSegments(rows, settings_), spinnerIndex_, button_->effectiveAppearance(), button_->backingScale());
  if (shown_ && *shown_ == look && button_->image()) return;
  button_->setImage(std::make_shared<const Image>(renderCapsule(look)));
  button_->setTitle("");
  shown_ = std::move(look);
}

void CapsuleButton::tick(const std::vector<SessionRow>& rows) {
  bool working = std::any_of(rows.begin(), rows.end(), [](const SessionRow& r) { return r.status == "working"; });
  if (!working) return;
  ++spinnerIndex_;
  update(rows);
}

}  // namespace gp
