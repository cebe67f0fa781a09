/*
 * Keeps the selection in the pills themselves: there is no separate index, so `select` rewrites
 * the on state of every pill and `selected` reads it back. User clicks come in through
 * `pillClicked`, which adds the callback to `select`. Layout divides the width that insets and
 * gaps leave over.
 */
#include "app/settingswindow/SettingsSectionBar.h"

#include <algorithm>

#include "app/widgets/HairlineView.h"
#include "platform/ui/ShareWidths.h"

namespace gp {

SettingsSectionBar::SettingsSectionBar(WidgetContext& ctx, const std::vector<std::string>& titles)
    : border_(std::make_shared<HairlineView>(ctx.settings(), true)) {
  setFlipped(true);
  layer()->name = "sectionBar";
  border_->layer()->name = "border";
  addSubview(border_);
  for (std::size_t i = 0; i < titles.size(); ++i) {
    const int index = static_cast<int>(i);
    auto pill = std::make_shared<SectionPill>(ctx, titles[i], index);
    // The pills live inside the bar.
    pill->setAction([this, index](Control&) { pillClicked(index); });
    addSubview(pill);
    pills_.push_back(pill);
  }
  // The first section starts selected. With no titles this does nothing, and `selected` returns
  // none.
  select(0);
}

void SettingsSectionBar::select(int index) {
  for (const auto& p : pills_) p->setOn(p->index() == index);
}

void SettingsSectionBar::pillClicked(int index) {
  // Selects before calling out, so `onSelect` already sees the new pill in `selected`.
  select(index);
  if (onSelect) onSelect(index);
}

std::optional<int> SettingsSectionBar::selected() const {
  for (const auto& p : pills_) {
    if (p->isOn()) return p->index();
  }
  return std::nullopt;
}

void SettingsSectionBar::layout() {
  View::layout();
  const Size size = bounds().size;
  border_->setFrame(Rect::make(0, size.height - 1, size.width, 1));
  const double n = static_cast<double>(pills_.size());
  // With no pills the gap count below would be -1 and add room instead of taking it.
  if (n == 0) return;
  // Equal pills, unless a title needs more than its share.
  std::vector<double> needs;
  for (const auto& p : pills_) needs.push_back(p->intrinsicContentSize().width);
  // Four pills have three gaps: a bar 400 wide leaves 400 - 20 - 12 = 368, or 92 each when no
  // title needs more.
  const std::vector<double> widths = shareWidths(needs, size.width - 2 * kSideInset - kSpacing * (n - 1));
  const double height = std::max(0.0, size.height - kTopInset - kBottomInset);
  double x = kSideInset;
  for (std::size_t i = 0; i < pills_.size(); ++i) {
    pills_[i]->setFrame(Rect::make(x, kTopInset, widths[i], height));
    x += widths[i] + kSpacing;
  }
}

}  // namespace gp
