/*
 * Stacks the blocks in one downward pass, place(), which serves both measuring and laying out, so
 * the page height and the frames follow the same rules. Blocks and gaps are parallel lists that
 * grow together in add().
 */
#include "app/settingswindow/SettingsPage.h"

#include <algorithm>

#include "app/settings/Theme.h"
#include "app/settingswindow/CardSlot.h"

namespace gp {

SettingsPage::SettingsPage() {
  setFlipped(true);
  layer()->name = "settingsPage";
}

void SettingsPage::add(std::shared_ptr<PageBlock> block, double gap) {
  addSubview(block);
  blocks_.push_back(std::move(block));
  gaps_.push_back(gap);
}

double SettingsPage::contentHeight(double width) const { return place(width, false); }

void SettingsPage::layout() {
  View::layout();
  place(bounds().size.width, true);
}

double SettingsPage::place(double width, bool apply) const {
  const double pad = Theme::pad;
  const double column = std::max(0.0, width - 2 * pad);
  double y = 0;
  for (std::size_t i = 0; i < blocks_.size(); ++i) {
    PageBlock& b = *blocks_[i];
    const auto* slot = dynamic_cast<const CardSlot*>(&b);
    if (slot && slot->isEmpty() && !slot->keepsPlaceWhenEmpty()) {
      // Skipped before its gap is added, so y stays put; the zero-height frame clears away the
      // room a card held earlier.
      if (apply) b.setFrame(Rect::make(pad, y, column, 0));
      continue;
    }
    y += gaps_[i];
    const std::optional<double> natural = b.naturalWidth();
    // A natural width is capped at the column, and the height is asked for at that final width.
    const double w = natural ? std::min(*natural, column) : column;
    const double h = b.heightForWidth(w);
    if (apply) b.setFrame(Rect::make(pad, y, w, h));
    y += h;
  }
  return y + pad;
}

}  // namespace gp
