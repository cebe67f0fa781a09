#include "app/shell/CapsuleButton.h"

#include <algorithm>

#include "platform/ui/StatusBarButton.h"
#include "platform/ui/StatusItem.h"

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
  // A tray that lays items out in squares draws the same look for its size.
  StatusItem::TrayLook tray;
  tray.square = [look](int pixels) { return renderSquareCapsule(look, pixels); };
  tray.summary = capsuleSummary(segments_, settings_);
  button_->item().setTrayLook(std::move(tray));
  button_->setImage(pictureOf(look));
  button_->setTitle("");
  shown_ = std::move(look);
}

std::shared_ptr<const Image> CapsuleButton::pictureOf(const CapsuleLook& look) {
  auto kept = std::find_if(pictures_.begin(), pictures_.end(), [&](const auto& p) { return p.first == look; });
  if (kept != pictures_.end()) {
    std::shared_ptr<const Image> image = kept->second;
    std::rotate(kept, kept + 1, pictures_.end());  // now the newest
    return image;
  }
  auto image = std::make_shared<const Image>(renderCapsule(look));
  if (pictures_.size() >= kKeptPictures) pictures_.erase(pictures_.begin());
  pictures_.emplace_back(look, image);
  return image;
}

}  // namespace gp
