/*
 * Lays out a section header as one row: caption, then note, then a rule that runs to the trailing
 * edge. Widths are handed out from left to right, each piece taking what the ones before it left,
 * so a narrowing header shortens the rule first, then the note, and the caption last.
 */
#include "app/settingswindow/SubsectionHeader.h"

#include <algorithm>
#include <cmath>

#include "app/settings/Theme.h"
#include "app/widgets/HairlineView.h"
#include "platform/ui/SystemColors.h"

namespace gp {

SubsectionHeader::SubsectionHeader(WidgetContext& ctx, std::string title, std::string note)
    : title_(std::make_shared<Label>(std::move(title))), note_(std::make_shared<Label>(std::move(note))),
      rule_(std::make_shared<HairlineView>(ctx.settings(), true)) {
  layer()->name = "subsectionHeader";
  title_->layer()->name = "subsectionTitle";
  title_->setFont(Theme::font(11, FontWeight::Bold));
  title_->setTextColor(colors::kSecondaryLabel);
  note_->layer()->name = "subsectionNote";
  note_->setFont(Theme::font(10.5));
  note_->setTextColor(colors::kTertiaryLabel);
  note_->setTruncation(TruncationMode::Tail);
  rule_->layer()->name = "rule";
  addSubview(title_);
  addSubview(note_);
  addSubview(rule_);
}

void SubsectionHeader::layout() {
  PageBlock::layout();
  const Size size = bounds().size;
  const Size t = title_->intrinsicContentSize();
  const double titleTop = (size.height - t.height) / 2;
  const double titleW = std::min(t.width, size.width);
  title_->setFrame(Rect::make(0, titleTop, titleW, t.height));
  // The note sits on the title's first baseline.
  const Size n = note_->intrinsicContentSize();
  const double noteX = titleW + kNoteGap;
  const double noteTop = titleTop + title_->firstBaselineOffsetFromTop() - note_->firstBaselineOffsetFromTop();
  // The room is raised to zero before the clamp because std::clamp needs an upper bound not below
  // its lower one, and noteX can pass the right edge.
  const double noteW = std::clamp(n.width, 0.0, std::max(0.0, size.width - noteX));
  note_->setFrame(Rect::make(noteX, noteTop, noteW, n.height));
  // With a width of 300, a caption of 80 and a note of 100, the note starts at 87 and the rule at
  // 196, 104 long.
  const double ruleX = noteX + noteW + kRuleGap;
  rule_->setFrame(Rect::make(ruleX, std::floor(size.height / 2), std::max(0.0, size.width - ruleX), 1));
}

}  // namespace gp
