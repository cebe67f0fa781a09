/*
 * Draws a round button with a centred cross and passes a press on to onClose. Whether it takes the
 * pointer depends on its visibility, so an owner that fades it also switches its clicks on and
 * off.
 */
#include "app/attention/ToastCloseButton.h"

#include "app/widgets/SymbolView.h"

namespace gp {

ToastCloseButton::ToastCloseButton() : View(Rect::make(0, 0, kSide, kSide)) {
  layer()->name = "close";
  // Half the side as radius, 10 of 20, makes the square a disc.
  layer()->cornerRadius = kSide / 2;
  layer()->cornerCurve = CornerCurve::Continuous;
  layer()->backgroundColor = Color::white(0.35, 0.72);
  layer()->borderWidth = 0.5;
  layer()->borderColor = Color::white(1.0, 0.28);
  cross_ = std::make_shared<SymbolView>("xmark", 10, FontWeight::Bold, DynamicColor(Color::white(1, 0.95)), "Close");
  addSubview(cross_);
}

void ToastCloseButton::layout() {
  View::layout();
  const Size s = cross_->intrinsicContentSize();
  cross_->setFrame(Rect::make((bounds().width() - s.width) / 2, (bounds().height() - s.height) / 2, s.width, s.height));
}

// Returns the button itself and not the cross, so a press on the symbol also reaches mouseDown().
View* ToastCloseButton::hitTest(Point pointInSuperview) {
  if (isHidden() || alpha() <= 0.01) return nullptr;
  return bounds().contains(convertFromSuperview(pointInSuperview)) ? this : nullptr;
}

void ToastCloseButton::mouseDown(const Event&) {
  // Acts on the press, without waiting for the release.
  if (onClose) onClose();
}

void ToastCloseButton::resetCursorRects() { addCursorRect(bounds(), CursorKind::PointingHand); }

}  // namespace gp
