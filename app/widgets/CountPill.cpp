/*
 * Turns a total and per-status counts into a row of views, then measures and places that row. A
 * configure with new values rebuilds the row and asks for a new size and layout. Measuring and
 * layout walk the same row with the same size rule, insets and gaps, so the reported width matches
 * the room the views take. The surface behind them is painted separately, at display.
 */
#include "app/widgets/CountPill.h"

#include "app/settings/Status.h"
#include "app/settings/Theme.h"
#include "app/widgets/HairlineView.h"
#include "app/widgets/StatusDot.h"
#include "platform/ui/Label.h"
#include "platform/ui/SystemColors.h"

namespace gp {

namespace {
// Views without an intrinsic size (the separator) keep the size they were given.
Size sizeOf(const View& v) {
  // A negative width or height means no size of its own on that axis, and each axis falls back to
  // the frame separately.
  const Size own = v.intrinsicContentSize();
  return {own.width >= 0 ? own.width : v.frame().size.width, own.height >= 0 ? own.height : v.frame().size.height};
}
}  // namespace

CountPill::CountPill(WidgetContext& ctx)
    : View(Rect::make(0, 0, 2 * kInset, kHeight)), ctx_(ctx), surface_(*layer(), Theme::chip(ctx.settings())) {}

void CountPill::add(std::shared_ptr<View> view, double gapAfter) {
  addSubview(view);
  arranged_.emplace_back(std::move(view), gapAfter);
}

void CountPill::configure(const std::optional<std::string>& total, const StatusCounts& counts) {
  // Lists configure every header on each reload: the same values in the same
  // colours keep the views.
  Shown shown{total, counts, {}};
  // The accents are compared too, because a settings change can recolour a status while its count
  // stays the same.
  for (const auto& c : counts) shown.accents.push_back(Status::accent(c.first, ctx_.settings()));
  // Nothing is stored before the first call, so that call gets past this test even with no total
  // and no counts.
  if (shown_ == shown) return;
  shown_ = std::move(shown);
  for (const auto& [v, gap] : arranged_) v->removeFromSuperview();
  arranged_.clear();
  const AppSettings& s = ctx_.settings();
  if (total && !total->empty()) {
    auto label = std::make_shared<Label>(*total);
    label->setFont(Theme::rounded(11, FontWeight::Bold));
    label->setTextColor(colors::kLabel);
    add(label, kSpacing);
    if (!counts.empty()) {
      auto separator = std::make_shared<HairlineView>(s);
      // Measuring falls back to this frame, so it has to be set before the row is measured.
      separator->setFrameSize({1, 11});
      add(separator, kSpacing);
    }
  }
  for (const auto& [status, n] : counts) {
    auto dot = std::make_shared<StatusDot>(ctx_, 6, true);
    dot->apply(status);
    add(dot, kDotGap);
    auto number = std::make_shared<Label>(std::to_string(n));
    number->setFont(Theme::rounded(11, FontWeight::Bold));
    number->setTextColor(Status::accent(status, s));
    add(number, kSpacing);
  }
  invalidateIntrinsicContentSize();
  setNeedsLayout();
}

Size CountPill::intrinsicContentSize() const {
  double w = 0;
  for (size_t i = 0; i < arranged_.size(); ++i) {
    w += sizeOf(*arranged_[i].first).width;
    // The gap after the last view is left out. A dot 6 wide and a number 7 wide give 6 + 4 + 7,
    // plus 16 for the insets: 33.
    if (i + 1 < arranged_.size()) w += arranged_[i].second;
  }
  return {w + 2 * kInset, kHeight};
}

void CountPill::layout() {
  View::layout();
  const double h = bounds().size.height;
  double x = kInset;
  for (const auto& [v, gap] : arranged_) {
    const Size s = sizeOf(*v);
    v->setFrame(Rect::make(x, (h - s.height) / 2, s.width, s.height));
    x += s.width + gap;
  }
}

void CountPill::updateLayer() { surface_.apply(bounds(), ctx_.settings(), effectiveAppearance()); }

}  // namespace gp
