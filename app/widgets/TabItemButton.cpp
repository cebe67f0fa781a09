#include "app/widgets/TabItemButton.h"

#include <algorithm>

#include "app/settings/Theme.h"
#include "app/widgets/SymbolImage.h"
#include "platform/ui/TrackingArea.h"

namespace gp {

TabItemButton::TabItemButton(WidgetContext& ctx, const std::string& symbol, const std::string& label,
                             int index)
    : ctx_(ctx), index_(index), baseImage_(symbolImage(symbol, 12, FontWeight::Semibold)),
      icon_(std::make_shared<ImageView>(baseImage_)), label_(std::make_shared<Label>(label)) {
  setNeedsLayout();
  setBordered(false);
  setBezelStyle(BezelStyle::RegularSquare);
  setImagePosition(ImagePosition::NoImage);
  setTitle("");
  layer()->cornerRadius = 8;
  layer()->cornerCurve = CornerCurve::Continuous;
  icon_->setImageScaling(ImageScaling::None);
  label_->setFont(Theme::rounded(11.5, FontWeight::Semibold));
  label_->setHidden(label.empty());
  addSubview(icon_);
  addSubview(label_);
  setFrameSize(intrinsicContentSize());
  addTrackingArea(std::make_shared<TrackingArea>(
      bounds(), tracking::kMouseEnteredAndExited | tracking::kActiveAlways | tracking::kInVisibleRect));
  applyStyle();
}

void TabItemButton::setOn(bool on) {
  style_.isOn = on;
  applyStyle();
}

void TabItemButton::setWarn(bool on) {
  style_.warn = on;
  applyStyle();
}

void TabItemButton::applyStyle() {
  colors_ = TabStyle::colors(style_, ctx_.settings(), effectiveAppearance());
  const DynamicColor text = DynamicColor::fixed(colors_.text);
  label_->setTextColor(text);
  icon_->setImage(baseImage_);
  icon_->setContentTintColor(text);
  layer()->backgroundColor = colors_.background;
}

Size TabItemButton::intrinsicContentSize() const {
  const Size i = icon_->intrinsicContentSize();
  double w = std::max(0.0, i.width);
  if (!label_->isHidden()) w += kSpacing + label_->intrinsicContentSize().width;
  return {w + 16, kHeight};
}

void TabItemButton::layout() {
  Button::layout();
  const Size size = bounds().size;
  const Size i = icon_->intrinsicContentSize();
  const double iw = std::max(0.0, i.width), ih = std::max(0.0, i.height);
  const Size l = label_->isHidden() ? Size{} : label_->intrinsicContentSize();
  const double content = iw + (label_->isHidden() ? 0 : kSpacing + l.width);
  const double x = (size.width - content) / 2;
  icon_->setFrame(Rect::make(x, (size.height - ih) / 2, iw, ih));
  label_->setFrame(Rect::make(x + iw + kSpacing, (size.height - l.height) / 2, l.width, l.height));
}

View* TabItemButton::hitTest(Point pointInSuperview) {
  const Point p = convertFromSuperview(pointInSuperview);
  return !isHidden() && bounds().contains(p) ? this : nullptr;
}

void TabItemButton::mouseEntered(const Event&) {
  style_.hovering = true;
  applyStyle();
}

void TabItemButton::mouseExited(const Event&) {
  style_.hovering = false;
  applyStyle();
}

void TabItemButton::viewDidChangeEffectiveAppearance() {
  Button::viewDidChangeEffectiveAppearance();
  applyStyle();
}

}  // namespace gp
