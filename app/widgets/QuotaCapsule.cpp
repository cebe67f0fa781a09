/*
 * Lays out a label, a percentage, a bar and an optional reset pair in one row. configure() fills
 * the views and hides the reset pair when there is no reset text; row() then lists the visible
 * views from left to right. intrinsicContentSize() and layout() both measure that list, so they
 * agree on the natural width, and layout() takes away whatever the frame lacks.
 */
#include "app/widgets/QuotaCapsule.h"

#include <algorithm>

#include "app/settings/Status.h"
#include "app/settings/Theme.h"
#include "platform/ui/SystemColors.h"

namespace gp {

QuotaCapsule::QuotaCapsule(WidgetContext& ctx, const std::string& resetSymbol, const std::string& resetAccessibility)
    : View(Rect::make(0, 0, 2 * kInset, kHeight)), ctx_(ctx), surface_(*layer(), Theme::chip(ctx.settings())),
      labelField_(std::make_shared<Label>()), pctField_(std::make_shared<Label>()),
      bar_(std::make_shared<MicroProgressBar>(ctx.settings())),
      resetIcon_(std::make_shared<SymbolView>(resetSymbol, 10, FontWeight::Semibold,
                                              Status::usageGreen(ctx.settings()), resetAccessibility)),
      resetField_(std::make_shared<Label>()) {
  labelField_->setFont(Theme::rounded(11.5, FontWeight::Medium));
  labelField_->setTextColor(colors::kSecondaryLabel);
  pctField_->setFont(Theme::rounded(11.5, FontWeight::Bold));
  resetField_->setFont(Theme::rounded(11, FontWeight::Medium));
  resetField_->setTextColor(Status::usageGreen(ctx.settings()));
  for (const auto& l : {labelField_, pctField_, resetField_}) l->setTruncation(TruncationMode::Tail);
  for (const std::shared_ptr<View>& v :
       std::initializer_list<std::shared_ptr<View>>{labelField_, pctField_, bar_, resetIcon_, resetField_}) {
    addSubview(v);
  }
  // No reset time is known before the first configure().
  resetIcon_->setHidden(true);
  resetField_->setHidden(true);
}

bool QuotaCapsule::configure(const std::string& label, int pct, const std::optional<std::string>& reset,
                             const std::optional<std::string>& resetTooltip) {
  // Every refresh configures the header: the same values leave the views be.
  Shown shown{label, pct, Status::usageTint(pct, ctx_.settings()), reset, resetTooltip};
  // The tint is compared too, so a changed usage colour gets through even when the figures are the
  // same.
  if (shown_ == shown) return false;
  shown_ = shown;
  labelField_->setText(label);
  pctField_->setText(std::to_string(pct) + "%");
  pctField_->setTextColor(shown.tint);
  bar_->configure(pct);
  // Without a reset the old text and tooltips stay on the hidden views, which row() leaves out.
  resetIcon_->setHidden(!reset);
  resetField_->setHidden(!reset);
  if (reset) {
    resetField_->setText(*reset);
    resetField_->setToolTip(resetTooltip);
    resetIcon_->setToolTip(resetTooltip);
  }
  // New texts and the reset pair change the natural width, so the parent has to measure this view
  // again, besides the row being laid out anew.
  invalidateIntrinsicContentSize();
  setNeedsLayout();
  return true;
}

void QuotaCapsule::setClickable(bool on) {
  if (on == clickable_) return;
  clickable_ = on;
  // resetCursorRects() reads the flag, so the rects have to be rebuilt for the new value to show.
  invalidateCursorRects();
}

void QuotaCapsule::resetCursorRects() {
  if (clickable_) addCursorRect(bounds(), CursorKind::PointingHand);
}

std::vector<View*> QuotaCapsule::row() const {
  std::vector<View*> out;
  for (View* v : {static_cast<View*>(labelField_.get()), static_cast<View*>(pctField_.get()),
                  static_cast<View*>(bar_.get()), static_cast<View*>(resetIcon_.get()),
                  static_cast<View*>(resetField_.get())}) {
    if (!v->isHidden()) out.push_back(v);
  }
  return out;
}

Size QuotaCapsule::intrinsicContentSize() const {
  double w = 2 * kInset;
  const auto views = row();
  for (size_t i = 0; i < views.size(); ++i) {
    w += std::max(0.0, views[i]->intrinsicContentSize().width);
    // Gaps lie only between neighbours. Label 40, percentage 30 and bar 48 give 18 + 118 + 2 * 5 =
    // 146.
    if (i + 1 < views.size()) w += gapAfter(views[i]);
  }
  return {w, kHeight};
}

void QuotaCapsule::layout() {
  View::layout();
  const Size size = bounds().size;
  const auto views = row();
  std::vector<double> widths;
  // Floored at 0 as in intrinsicContentSize(), or the overflow below would not match the widths.
  for (View* v : views) widths.push_back(std::max(0.0, v->intrinsicContentSize().width));
  // Short of room, the bar gives way first, then the reset text, then the label.
  double overflow = intrinsicContentSize().width - size.width;
  // A row of natural width 146 in a frame of 120 overflows by 26, and the bar alone shrinks from
  // 48 to 22. The percentage and the symbol are not in this list: once the three are down to 0,
  // the row runs past its right inset.
  for (View* first : {static_cast<View*>(bar_.get()), static_cast<View*>(resetField_.get()),
                      static_cast<View*>(labelField_.get())}) {
    for (size_t i = 0; i < views.size() && overflow > 0; ++i) {
      // A hidden view is not in the row, so it finds no match and the next candidate is asked for
      // the whole overflow.
      if (views[i] != first) continue;
      const double take = std::min(overflow, widths[i]);
      widths[i] -= take;
      overflow -= take;
    }
  }
  double x = kInset;
  for (size_t i = 0; i < views.size(); ++i) {
    const double h = std::max(0.0, views[i]->intrinsicContentSize().height);
    views[i]->setFrame(Rect::make(x, (size.height - h) / 2, widths[i], h));
    // The gap added after the last view has no effect, as x is not read again.
    x += widths[i] + gapAfter(views[i]);
  }
}

void QuotaCapsule::updateLayer() { surface_.apply(bounds(), ctx_.settings(), effectiveAppearance()); }

}  // namespace gp
