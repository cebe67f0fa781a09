#pragma once
// The place of a card on the Settings page, named after the card that fills
// it. Until a card is put in, the slot is empty: it takes no height, and
// the page leaves out the gap above it too, unless the slot keeps its place
// (the hidden-sessions area, which is empty whenever nothing is hidden).
#include <memory>
#include <string>

#include "app/settingswindow/PageBlock.h"
#include "app/settingswindow/SettingsCard.h"

namespace gp {

enum class SettingsSlot { hiddenSessions, jumpPriority, themeChooser, livePreview, statusColors, caption, ringStyles };

std::string slotName(SettingsSlot slot);

class CardSlot : public PageBlock {
 public:
  CardSlot(SettingsSlot slot, bool keepsPlaceWhenEmpty);

  SettingsSlot slot() const { return slot_; }
  SettingsCard* card() const { return card_.get(); }
  bool isEmpty() const { return !card_; }
  bool keepsPlaceWhenEmpty() const { return keepsPlace_; }

  // Puts a card in (replacing any); `relayout` runs when its height changes.
  void fill(std::shared_ptr<SettingsCard> card, std::function<void()> relayout);

  double heightForWidth(double width) const override;
  void layout() override;

 private:
  SettingsSlot slot_;
  bool keepsPlace_;
  std::shared_ptr<SettingsCard> card_;
};

}  // namespace gp
