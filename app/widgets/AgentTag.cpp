#include "app/widgets/AgentTag.h"

#include "app/settings/Theme.h"
#include "app/widgets/PaddedLabel.h"

namespace gp {

AgentTag::AgentTag(double fontSize, double height, double hPad)
    : View(Rect::make(0, 0, 2 * hPad, height)), height_(height), hPad_(hPad),
      label_(std::make_shared<Label>()), bg_(Layer::create()) {
  setNeedsLayout();
  bg_->name = "bg";
  bg_->cornerCurve = CornerCurve::Continuous;
  layer()->addSublayer(bg_);
  label_->setFont(Theme::rounded(fontSize, FontWeight::Bold));
  addSubview(label_);
  setContentHuggingPriority(1000, LayoutAxis::Horizontal);
  setContentCompressionResistancePriority(1000, LayoutAxis::Horizontal);
}

void AgentTag::configure(const std::string& text, const DynamicColor& textColor,
                         const DynamicColor& fill, std::optional<DynamicColor> border) {
  label_->setText(text);
  label_->setTextColor(textColor);
  fill_ = fill;
  border_ = border;
  restyle();
  invalidateIntrinsicContentSize();
  setNeedsLayout();
}

Size AgentTag::intrinsicContentSize() const {
  return padded::size(*label_, hPad_, height_);
}

void AgentTag::layout() {
  View::layout();
  const Size size = bounds().size;
  bg_->setFrame(Rect::ofSize(size));
  bg_->cornerRadius = padded::place(*label_, size, hPad_);
}

void AgentTag::viewDidChangeEffectiveAppearance() {
  View::viewDidChangeEffectiveAppearance();
  restyle();
}

void AgentTag::restyle() {
  bg_->backgroundColor = resolve(fill_);
  bg_->borderWidth = border_ ? 1 : 0;
  if (border_) bg_->borderColor = resolve(*border_);
}

}  // namespace gp
