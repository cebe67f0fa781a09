#include "app/widgets/TintedChip.h"

#include "app/settings/Theme.h"
#include "app/widgets/PaddedLabel.h"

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
  return padded::size(*label_, kPad, kHeight);
}

void TintedChip::layout() {
  View::layout();
  const Size size = bounds().size;
  layer()->cornerRadius = padded::place(*label_, size, kPad);
}

void TintedChip::viewDidChangeEffectiveAppearance() {
  View::viewDidChangeEffectiveAppearance();
  restyle();
}

void TintedChip::restyle() {
  layer()->backgroundColor = isEmpty() ? Color::clear() : resolve(tint_.withAlpha(kWashAlpha));
}

}  // namespace gp
