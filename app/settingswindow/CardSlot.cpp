/*
 * Hosts one replaceable card in a page block: the slot asks the card for its height and stretches
 * the card's view over its own bounds. A card reports a later change of height through the
 * callback handed over in fill.
 */
#include "app/settingswindow/CardSlot.h"

namespace gp {

std::string slotName(SettingsSlot slot) {
  switch (slot) {
    case SettingsSlot::hiddenSessions: return "hiddenSessionsSlot";
    case SettingsSlot::jumpPriority: return "jumpPrioritySlot";
    case SettingsSlot::themeChooser: return "themeChooserSlot";
    case SettingsSlot::livePreview: return "livePreviewSlot";
    case SettingsSlot::statusColors: return "statusColorsSlot";
    case SettingsSlot::caption: return "captionSlot";
    case SettingsSlot::ringStyles: return "ringStylesSlot";
  }
  return "slot";
}

CardSlot::CardSlot(SettingsSlot slot, bool keepsPlaceWhenEmpty) : slot_(slot), keepsPlace_(keepsPlaceWhenEmpty) {
  layer()->name = slotName(slot);
  setIdentifier(slotName(slot));
}

void CardSlot::fill(std::shared_ptr<SettingsCard> card, std::function<void()> relayout) {
  // The old view must leave the slot while card_ still holds the old card, since the assignment
  // below may destroy it.
  if (card_) card_->cardView().removeFromSuperview();
  card_ = std::move(card);
  // A null card empties the slot, and relayout is then dropped without being called.
  if (!card_) return;
  card_->heightDidChange = std::move(relayout);
  // shared_from_this requires that the card's view is itself owned by a shared_ptr.
  addSubview(card_->cardView().shared_from_this());
  setNeedsLayout();
}

double CardSlot::heightForWidth(double width) const { return card_ ? card_->heightForWidth(width) : 0; }

void CardSlot::layout() {
  PageBlock::layout();
  if (card_) card_->cardView().setFrame(bounds());
}

}  // namespace gp
