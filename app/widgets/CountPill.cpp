#include "app/widgets/CountPill.h"

#include "app/settings/Status.h"
#include "app/settings/Theme.h"
#include "app/widgets/ChipSurface.h"
#include "app/widgets/HairlineView.h"
#include "app/widgets/StatusDot.h"
#include "platform/ui/Label.h"
#include "platform/ui/SystemColors.h"

namespace gp {

CountPill::CountPill(WidgetContext& ctx)
    : View(Rect::make(0, 0, 2 * kInset, kHeight)), ctx_(ctx), glow_(Layer::create()), bg_(Layer::create()) {
  setNeedsLayout();
  glow_->name = "glow";
  bg_->name = "fill";
  layer()->addSublayer(glow_);
  layer()->addSublayer(bg_);
  prepareChipSurface(*bg_, Theme::chip(ctx.settings()));
  restyle();
}

void CountPill::add(std::shared_ptr<View> view, double gapAfter) {
  addSubview(view);
  arranged_.push_back(std::move(view));
  gaps_.push_back(gapAfter);
}

void CountPill::configure(const std::optional<std::string>& total, const StatusCounts& counts) {
  for (const auto& v : arranged_) v->removeFromSuperview();
  arranged_.clear();
  gaps_.clear();
  const AppSettings& s = ctx_.settings();
  if (total && !total->empty()) {
    auto label = std::make_shared<Label>(*total);
    label->setFont(Theme::rounded(11, FontWeight::Bold));
    label->setTextColor(colors::kLabel);
    add(label, kSpacing);
    if (!counts.empty()) {
      auto separator = std::make_shared<HairlineView>(s);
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

double CountPill::contentWidth() const {
  double w = 0;
  for (size_t i = 0; i < arranged_.size(); ++i) {
    const Size s = arranged_[i]->intrinsicContentSize();
    w += s.width >= 0 ? s.width : arranged_[i]->frame().size.width;
    if (i + 1 < arranged_.size()) w += gaps_[i];
  }
  return w;
}

Size CountPill::intrinsicContentSize() const { return {contentWidth() + 2 * kInset, kHeight}; }

void CountPill::layout() {
  View::layout();
  const Size size = bounds().size;
  layoutChipSurface(*bg_, *glow_, Rect::ofSize(size), Theme::chip(ctx_.settings()));
  double x = kInset;
  for (size_t i = 0; i < arranged_.size(); ++i) {
    View& v = *arranged_[i];
    const Size own = v.intrinsicContentSize();
    const Size s{own.width >= 0 ? own.width : v.frame().size.width,
                 own.height >= 0 ? own.height : v.frame().size.height};
    v.setFrame(Rect::make(x, (size.height - s.height) / 2, s.width, s.height));
    x += s.width + gaps_[i];
  }
}

void CountPill::viewDidChangeEffectiveAppearance() {
  View::viewDidChangeEffectiveAppearance();
  restyle();
}

void CountPill::restyle() { styleChipSurface(*bg_, *glow_, ctx_.settings(), effectiveAppearance()); }

}  // namespace gp
