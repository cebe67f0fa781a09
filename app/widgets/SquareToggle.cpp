/*
 * Shows two flags as a coloured box with an optional tick. setGranted stores them, switches the
 * tick at once and asks for a display, in which updateLayer derives fill and border from granted_
 * alone.
 */
#include "app/widgets/SquareToggle.h"

#include <algorithm>

#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/SystemColors.h"

namespace gp {

SquareToggle::SquareToggle(std::string markDescription)
    : check_(std::make_shared<SymbolView>("checkmark", kMarkPointSize, FontWeight::Bold,
                                          DynamicColor::fixed(Color::white(1)), std::move(markDescription))) {
  layer()->name = "squareToggle";
  check_->layer()->name = "check";
  // Has to match the initial flags: a first setGranted(false) finds nothing changed and returns
  // before it could hide the tick.
  check_->setHidden(true);
  addSubview(check_);
  setFrameSize(intrinsicContentSize());
  addGestureRecognizer(std::make_shared<ClickGestureRecognizer>([this](GestureRecognizer&) {
    // onClick is read at the time of the click, so the owner can set or replace it after
    // construction; an empty one is skipped.
    if (onClick) onClick();
  }));
}

void SquareToggle::setGranted(bool granted, bool withMark) {
  // Owners repaint on a timer: the same state again draws nothing.
  if (granted == granted_ && withMark == withMark_) return;
  granted_ = granted;
  withMark_ = withMark;
  // Granted without a mark leaves a plain green box.
  check_->setHidden(!(granted && withMark));
  setNeedsDisplay();
}

void SquareToggle::layout() {
  View::layout();
  const Size size = bounds().size;
  const Size mark = check_->intrinsicContentSize();
  // Centred, scaled down to fit when the box is smaller than the tick.
  const double w = std::min(mark.width, size.width), h = std::min(mark.height, size.height);
  check_->setFrame(Rect::make((size.width - w) / 2, (size.height - h) / 2, w, h));
}

void SquareToggle::updateLayer() {
  Layer& l = *layer();
  l.cornerRadius = kCornerRadius;
  l.borderWidth = kBorderWidth;
  l.backgroundColor = granted_ ? resolve(colors::kGreen) : Color::clear();
  l.borderColor = resolve(granted_ ? colors::kGreen : colors::kTertiaryLabel);
}

}  // namespace gp
