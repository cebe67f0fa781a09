/*
 * Derives the tab's look from one state record and lays its icon and label out as a centred group.
 * The setters and the hover handlers each change one flag and call applyStyle(), which recomputes
 * both colours, pushes the text colour to the icon and the label, and requests a display. The
 * background is resolved only in updateLayer(). Measuring and layout share the same spacing rule,
 * so a button at its intrinsic width holds both parts uncut.
 */
#include "app/widgets/TabItemButton.h"

#include <algorithm>

#include "app/settings/Theme.h"
#include "platform/ui/TrackingArea.h"

namespace gp {

TabItemButton::TabItemButton(WidgetContext& ctx, const std::string& symbol, const std::string& label, int index)
    : ctx_(ctx), index_(index),
      icon_(std::make_shared<SymbolView>(symbol, 12, FontWeight::Semibold, colors_.text, label)),
      label_(std::make_shared<Label>(label)) {
  setBordered(false);
  setButtonStyle(ButtonStyle::RegularSquare);
  setImagePosition(ImagePosition::NoImage);
  setTitle("");
  layer()->cornerRadius = 8;
  layer()->cornerCurve = CornerCurve::Continuous;
  label_->layer()->name = "tabLabel";
  label_->setFont(Theme::rounded(11.5, FontWeight::Semibold));
  label_->setTruncation(TruncationMode::Tail);
  // Must precede the setFrameSize() below: the intrinsic width leaves out a hidden label.
  label_->setHidden(label.empty());
  addSubview(icon_);
  addSubview(label_);
  setFrameSize(intrinsicContentSize());
  addTrackingArea(std::make_shared<TrackingArea>(
      bounds(), tracking::kMouseEnteredAndExited | tracking::kActiveAlways | tracking::kInVisibleRect));
  // Replaces the default colours the icon was built with by those of the initial state.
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
  colors_ = TabStyle::colors(style_, ctx_.settings());
  label_->setTextColor(colors_.text);
  icon_->setTint(colors_.text);
  setNeedsDisplay();
}

void TabItemButton::updateLayer() {
  Button::updateLayer();
  layer()->backgroundColor = resolve(colors_.background);
}

bool TabItemButton::hasIcon() const { return icon_->intrinsicContentSize().width > 0; }

Size TabItemButton::intrinsicContentSize() const {
  double w = icon_->intrinsicContentSize().width;
  // The gap counts only between two parts: icon 14 and label 40 give 14 + 5 + 40 + 16 = 75, the
  // label alone 56.
  if (!label_->isHidden()) w += (hasIcon() ? kSpacing : 0) + label_->intrinsicContentSize().width;
  return {w + 16, kHeight};
}

void TabItemButton::layout() {
  Button::layout();
  const Size size = bounds().size;
  const Size i = icon_->intrinsicContentSize();
  const Size l = label_->isHidden() ? Size{} : label_->intrinsicContentSize();
  const double spacing = hasIcon() && !label_->isHidden() ? kSpacing : 0;
  const double content = i.width + (label_->isHidden() ? 0 : spacing + l.width);
  // With icon 14 and label 40 the content is 59: in a tab 100 wide it starts at 20.5 and the label
  // at 39.5. In a tab 50 wide the start is held at 0, the label begins at 19 and gets the
  // remaining 31.
  const double x = std::max(0.0, (size.width - content) / 2);
  icon_->setFrame(Rect::make(x, (size.height - i.height) / 2, i.width, i.height));
  // A label too long for the tab is cut at its tail.
  const double labelX = x + i.width + spacing;
  label_->setFrame(Rect::make(labelX, (size.height - l.height) / 2, std::min(l.width, std::max(0.0, size.width - labelX)), l.height));
}

View* TabItemButton::hitTest(Point pointInSuperview) {
  const Point p = convertFromSuperview(pointInSuperview);
  // Returns the button itself, never the icon or the label, so a click on either one reaches the
  // button.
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
  applyStyle();  // an appearance change is a restyle: the accent is read again
}

}  // namespace gp
