/*
 * Keeps a value clamped to a range and converts between it and a position along the bounds, with
 * positionFor() and valueAt() as inverses. A press starts tracking, drags move the value while it
 * lasts, and the release ends it; all three store through setDoubleValue(), which marks the
 * display only on a real change. updateLayer() later places the rail, fill and knob from the
 * stored value.
 */
#include "platform/ui/Slider.h"

#include <algorithm>

#include "platform/ui/SystemColors.h"

namespace gp {

Slider::Slider() : Slider(0, 0, 1) {}

Slider::Slider(double value, double minimum, double maximum)
    : rail_(Layer::create()), fill_(Layer::create()), knob_(Layer::create()) {
  rail_->name = "rail";
  fill_->name = "fill";
  knob_->name = "knob";
  knob_->shadowOpacity = 0.3;
  knob_->shadowRadius = 1;
  knob_->shadowOffset = {0, -0.5};
  knob_->borderWidth = 0.5;
  layer()->addSublayer(rail_);
  layer()->addSublayer(fill_);
  layer()->addSublayer(knob_);
  // The range goes first because setDoubleValue() clamps to it: 50 in a range of 0 to 100 would
  // become 1 against the initial 0 to 1.
  setRange(minimum, maximum);
  setDoubleValue(value);
}

void Slider::setRange(double minimum, double maximum) {
  min_ = std::min(minimum, maximum);
  max_ = std::max(minimum, maximum);
  setDoubleValue(value_);
  setNeedsDisplay();  // the knob's place along the rail moves with the range
}

void Slider::setDoubleValue(double value) {
  const double clamped = std::clamp(value, min_, max_);
  if (clamped == value_) return;
  value_ = clamped;
  setNeedsDisplay();
}

double Slider::positionFor(double value) const {
  Rect b = bounds();
  double span = std::max(0.0, b.width() - kKnob);
  // In bounds 118 wide starting at 0 the span is 100, so 0.25 in a range of 0 to 1 sits at 9 + 25
  // = 34. An empty range maps to the left end instead of dividing by zero.
  double t = max_ > min_ ? (std::clamp(value, min_, max_) - min_) / (max_ - min_) : 0;
  return b.minX() + kKnob / 2 + t * span;
}

double Slider::valueAt(const Event& e) const {
  Rect b = bounds();
  double span = b.width() - kKnob;
  // Without room for the knob to travel, the division below has no meaning.
  if (span <= 0) return min_;
  double x = convertPointFrom(e.locationInHost, nullptr).x;
  double t = std::clamp((x - b.minX() - kKnob / 2) / span, 0.0, 1.0);
  return min_ + t * (max_ - min_);
}

void Slider::track(const Event& e) {
  double before = value_;
  setDoubleValue(valueAt(e));
  if (isContinuous() && value_ != before) sendAction();
}

void Slider::mouseDown(const Event& e) {
  if (!isEnabled()) return;
  tracking_ = true;
  setHighlighted(true);
  track(e);
}

void Slider::mouseDragged(const Event& e) {
  if (tracking_) track(e);
}

void Slider::mouseUp(const Event& e) {
  // A press ignored while disabled left tracking_ false, so its release sends nothing.
  if (!tracking_) return;
  tracking_ = false;
  setHighlighted(false);
  setDoubleValue(valueAt(e));
  sendAction();  // the end of a change: continuous or not, it is reported
}

void Slider::updateLayer() {
  Rect b = bounds();
  double railHeight = 4, cy = b.midY();
  // The max keeps the rail's width from going negative in bounds narrower than the knob.
  double x0 = b.minX() + kKnob / 2, x1 = std::max(x0, b.maxX() - kKnob / 2), knobX = positionFor(value_);
  rail_->setFrame(Rect::make(x0, cy - railHeight / 2, x1 - x0, railHeight));
  rail_->cornerRadius = railHeight / 2;
  rail_->backgroundColor = resolve(colors::kControlTrack);
  fill_->setFrame(Rect::make(x0, cy - railHeight / 2, knobX - x0, railHeight));
  fill_->cornerRadius = railHeight / 2;
  fill_->backgroundColor = resolve(colors::kControlAccent);
  double d = std::min(kKnob, b.height());
  knob_->setFrame(Rect::make(knobX - d / 2, cy - d / 2, d, d));
  knob_->cornerRadius = d / 2;
  knob_->backgroundColor = resolve(isHighlighted() ? colors::kSelectedControl : colors::kKnob);
  knob_->borderColor = resolve(colors::kControlBorder);
  double dim = isEnabled() ? 1 : 0.5;
  rail_->opacity = fill_->opacity = knob_->opacity = dim;
}

}  // namespace gp
