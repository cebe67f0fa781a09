/*
 * Turns session rows into menu segments, the segments into a look, and the look into pictures for
 * the status button. update() replaces the segments and tick() advances the pulse index; both end
 * in redraw(), which compares looks before it draws.
 */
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
  // The segments are kept even without a button, so a later redraw can show them.
  if (!button_) return;
  CapsuleLook look = capsuleLook(segments_, spinnerIndex_, button_->effectiveAppearance(), button_->backingScale());
  // An equal look is not enough: a button that has lost its image gets it again.
  if (shown_ && *shown_ == look && button_->image()) return;
  const Kept& kept = keptFor(look);
  // A tray that lays items out in squares draws the same look for its size,
  // each size once while the look is kept.
  StatusItem::TrayLook tray;
  // The closure owns a copy of the look and shares the map of squares, so it still works after the
  // kept entry is dropped.
  tray.square = [look, squares = kept.squares](int pixels) {
    auto found = squares->find(pixels);
    if (found == squares->end())
      found = squares->emplace(pixels, std::make_shared<const Image>(renderSquareCapsule(look, pixels))).first;
    return found->second;
  };
  tray.summary = capsuleSummary(segments_, settings_);
  tray.moving = std::any_of(segments_.begin(), segments_.end(), [](const MenuSeg& s) { return s.pulse; });
  button_->item().setTrayLook(std::move(tray));
  button_->setImage(kept.picture);
  button_->setTitle("");
  shown_ = std::move(look);
}

// The returned reference points into pictures_ and holds only until the next call, which may
// reorder or erase entries.
const CapsuleButton::Kept& CapsuleButton::keptFor(const CapsuleLook& look) {
  auto kept = std::find_if(pictures_.begin(), pictures_.end(), [&](const Kept& k) { return k.look == look; });
  if (kept != pictures_.end()) {
    // A hit on A in [A, B, C] leaves [B, C, A], so the front is the entry unused for longest and
    // the one erased when the list is full.
    std::rotate(kept, kept + 1, pictures_.end());  // now the newest
    return pictures_.back();
  }
  if (pictures_.size() >= kKeptPictures) pictures_.erase(pictures_.begin());
  pictures_.push_back(Kept{look, std::make_shared<const Image>(renderCapsule(look))});
  return pictures_.back();
}

}  // namespace gp
