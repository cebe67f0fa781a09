#include "app/widgets/TintedChip.h"

#include "app/settings/Theme.h"

namespace gp {

TintedChip::TintedChip() : label_(std::make_shared<Label>()) {
  setNeedsLayout();
  layer()->cornerCurve = CornerCurve::Continuous;
  label_->setFont(Theme::rounded(10, FontWeight::Bold));
  label_->setAlignment(TextAlignment::Center);
  addSubview(label_);
}

void TintedChip::show(const std::string& text, const DynamicColor& tint) {
  label_->setText(text);
  label_->setTextColor(tint);
  tint_ = tint;
  invalidateIntrinsicContentSize();
  setNeedsLayout();
  restyle();
}

Size TintedChip::intrinsicContentSize() const {
  if (isEmpty()) return {0, 0};
  return {label_->intrinsicContentSize().width + 2 * kPad, kHeight};
}

void TintedChip::layout() {
  View::layout();
  const Size size = bounds().size;
  layer()->cornerRadius = size.height / 2;
  const double h = label_->intrinsicContentSize().height;
  label_->setFrame(Rect::make(kPad, (size.height - h) / 2, std::max(0.0, size.width - 2 * kPad), h));
}

void TintedChip::viewDidChangeEffectiveAppearance() {
  View::viewDidChangeEffectiveAppearance();
  restyle();
}

void TintedChip::restyle() {
  layer()->backgroundColor = isEmpty() ? Color::clear() : resolve(tint_.withAlpha(kWashAlpha));
}

}  // namespace gp
