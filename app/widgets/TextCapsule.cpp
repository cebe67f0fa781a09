/*
 * Wraps a label in a rounded, padded capsule whose look a subclass sets through show(). That call
 * stores the colours and invalidates size, layout and display, after which layout() places the
 * label and updateLayer() resolves the colours.
 */
#include "app/widgets/TextCapsule.h"

#include <algorithm>

namespace gp {

TextCapsule::TextCapsule(const FontDescriptor& font, double height, double hPad, bool emptyTakesNoRoom)
    : View(Rect::make(0, 0, 2 * hPad, height)), height_(height), hPad_(hPad), emptyTakesNoRoom_(emptyTakesNoRoom),
      label_(std::make_shared<Label>()) {
  layer()->cornerCurve = CornerCurve::Continuous;
  label_->setFont(font);
  addSubview(label_);
}

void TextCapsule::show(const std::string& text, const DynamicColor& textColor, const DynamicColor& fill,
                       std::optional<DynamicColor> border) {
  label_->setText(text);
  label_->setTextColor(textColor);
  fill_ = fill;
  border_ = border;
  // The text may have changed width, or turned empty or non-empty, which changes the size the
  // capsule asks for.
  invalidateIntrinsicContentSize();
  setNeedsLayout();
  setNeedsDisplay();
}

Size TextCapsule::intrinsicContentSize() const {
  if (emptyTakesNoRoom_ && isEmpty()) return {0, 0};
  return {label_->intrinsicContentSize().width + 2 * hPad_, height_};
}

void TextCapsule::layout() {
  View::layout();
  const Size size = bounds().size;
  const double h = label_->intrinsicContentSize().height;
  // A capsule 40 wide with a padding of 6 leaves the label 28; one narrower than both paddings
  // gives it 0 instead of a negative width.
  label_->setFrame(Rect::make(hPad_, (size.height - h) / 2, std::max(0.0, size.width - 2 * hPad_), h));
}

void TextCapsule::updateLayer() {
  Layer& l = *layer();
  // Half the current height, taken at each display, keeps the ends round at whatever height the
  // frame has.
  l.cornerRadius = bounds().size.height / 2;
  l.backgroundColor = resolve(fill_);
  l.borderWidth = border_ ? 1 : 0;
  if (border_) l.borderColor = resolve(*border_);
}

}  // namespace gp
