#include "app/widgets/SegmentedPill.h"

#include "app/settings/Theme.h"

namespace gp {

SegmentedPill::SegmentedPill(WidgetContext& ctx, std::vector<std::shared_ptr<GlassButton>> buttons)
    : ctx_(ctx), buttons_(std::move(buttons)) {
  setNeedsLayout();
  layer()->cornerRadius = 14;
  layer()->cornerCurve = CornerCurve::Continuous;
  layer()->borderWidth = 1;
  layer()->masksToBounds = true;
  for (size_t i = 0; i < buttons_.size(); ++i) {
    if (i > 0) {
      auto divider = std::make_shared<View>();
      addSubview(divider);
      dividers_.push_back(divider);
    }
    addSubview(buttons_[i]);
  }
  setFrameSize(intrinsicContentSize());
  restyle();
}

Size SegmentedPill::intrinsicContentSize() const {
  return {buttons_.size() * kButtonWidth + dividers_.size(), kHeight};
}

void SegmentedPill::layout() {
  View::layout();
  const double h = bounds().size.height;
  double x = 0;
  for (size_t i = 0; i < buttons_.size(); ++i) {
    if (i > 0) {
      dividers_[i - 1]->setFrame(Rect::make(x, 0, 1, h));
      x += 1;
    }
    buttons_[i]->setFrame(Rect::make(x, 0, kButtonWidth, h));
    x += kButtonWidth;
  }
}

void SegmentedPill::viewDidChangeEffectiveAppearance() {
  View::viewDidChangeEffectiveAppearance();
  restyle();
}

void SegmentedPill::restyle() {
  const AppSettings& s = ctx_.settings();
  layer()->backgroundColor = resolve(Theme::cardFill(s));
  layer()->borderColor = resolve(Theme::hairline(s));
  for (const auto& d : dividers_) d->layer()->backgroundColor = resolve(Theme::hairline(s));
}

}  // namespace gp
