/*
 * Lays out titled sections of emoji cells by hand. A reload drops the old subviews, walks the
 * sections with a running y, and finally sets the grid's own height to what was placed. A pick
 * travels from the cell through a weak callback to onPick, which is read at that moment and so may
 * be set after a reload.
 */
#include "app/shell/EmojiGridView.h"

#include <cmath>

#include "app/settings/Theme.h"
#include "app/shell/EmojiCell.h"
#include "platform/ui/Label.h"
#include "platform/ui/SystemColors.h"

namespace gp {

namespace {
// Section titles are Chinese or English: only ASCII letters change case.
std::string upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}
}  // namespace

EmojiGridView::EmojiGridView(const AppSettings& settings) : settings_(settings) {
  setFlipped(true);
  setIdentifier("emojiGrid");
}

void EmojiGridView::reload(const std::vector<Section>& sections, double width) {
  // A copy, because removing a view changes the list being walked.
  const auto old = subviews();
  for (const auto& v : old) v->removeFromSuperview();
  sectionOffsets_.clear();
  if (sections.empty()) {
    setFrame(Rect::make(0, 0, width, kEmptyHeight));
    return;
  }
  // Whole points only: a width of 292 gives 276 / 7, rounded down to 39, and the 3 points left
  // over stay at the right.
  const double column = std::floor((width - 2 * kPad) / kColumns);
  double y = kPad;
  for (const Section& section : sections) {
    if (section.emojis.empty()) continue;
    // Keyed by the name as passed in, not by the upper-case title.
    sectionOffsets_[section.name] = y;
    auto title = std::make_shared<Label>(upper(section.name));
    title->setFont(Theme::rounded(10.5, FontWeight::Bold));
    title->setTextColor(colors::kTertiaryLabel);
    title->layer()->name = "sectionTitle";
    title->setFrame(Rect::make(10, y + 2, width - 2 * kPad, 18));
    addSubview(title);
    y += kSectionHeader;
    for (size_t k = 0; k < section.emojis.size(); ++k) {
      auto cell = std::make_shared<EmojiCell>(section.emojis[k]);
      const double x = kPad + static_cast<double>(k % kColumns) * column;
      cell->setFrame(Rect::make(x, y + static_cast<double>(k / kColumns) * kCell, column, kCell));
      cell->onPick = weak_.bind([](EmojiGridView& self, const std::string& emoji) {
        if (self.onPick) self.onPick(emoji);
      });
      addSubview(cell);
    }
    // Rounds up: 7 emoji take one row, 8 take two.
    const auto rows = (section.emojis.size() + kColumns - 1) / kColumns;
    y += static_cast<double>(rows) * kCell + kSectionGap;
  }
  setFrame(Rect::make(0, 0, width, std::max(1.0, y + kPad)));
}

}  // namespace gp
