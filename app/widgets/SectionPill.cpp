#include "app/widgets/SectionPill.h"

#include "app/settings/Theme.h"
#include "platform/ui/TrackingArea.h"

namespace gp {

SectionPill::SectionPill(WidgetContext& ctx, const std::string& text, int index)
    : ctx_(ctx), index_(index), label_(std::make_shared<Label>(text)) {
  setBordered(false);
  setBezelStyle(BezelStyle::RegularSquare);
  setImagePosition(ImagePosition::NoImage);
  setTitle("");
  layer()->name = "sectionPill";
  layer()->cornerRadius = kCornerRadius;
  layer()->cornerCurve = CornerCurve::Continuous;
  label_->layer()->name = "pillLabel";
  label_->setFont(Theme::rounded(kFontSize, FontWeight::Semibold));
  label_->setTruncation(TruncationMode::Tail);
  addSubview(label_);
  setFrameSize(intrinsicContentSize());
  addTrackingArea(std::make_shared<TrackingArea>(
      bounds(), tracking::kMouseEnteredAndExited | tracking::kActiveAlways | tracking::kInVisibleRect));
  applyStyle();
}

void SectionPill::setOn(bool on) {
  style_.isOn = on;
  applyStyle();
}

void SectionPill::applyStyle() {
  colors_ = TabStyle::colors(style_, ctx_.settings());
  label_->setTextColor(colors_.text);
  setNeedsDisplay();
}

void SectionPill::updateLayer() {
  Button::updateLayer();
  layer()->backgroundColor = resolve(colors_.background);
}

Size SectionPill::intrinsicContentSize() const {
  return {label_->intrinsicContentSize().width + 16, kHeight};
}

void SectionPill::layout() {
  Button::layout();
  const Size size = bounds().size;
  const Size l = label_->intrinsicContentSize();
  const double w = std::min(l.width, std::max(0.0, size.width - 4));
  label_->setFrame(Rect::make((size.width - w) / 2, (size.height - l.height) / 2, w, l.height));
}

View* SectionPill::hitTest(Point pointInSuperview) {
  const Point p = convertFromSuperview(pointInSuperview);
  return !isHidden() && bounds().contains(p) ? this : nullptr;
}

void SectionPill::mouseEntered(const Event&) {
  style_.hovering = true;
  applyStyle();
}

void SectionPill::mouseExited(const Event&) {
  style_.hovering = false;
  applyStyle();
}

void SectionPill::viewDidChangeEffectiveAppearance() {
  Button::viewDidChangeEffectiveAppearance();
  applyStyle();
}

}  // namespace gp
