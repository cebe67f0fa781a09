#pragma once
// A horizontal slider between a minimum and a maximum. Pressing the track
// moves the knob there; dragging follows the pointer. A continuous slider
// sends its action on every change and again on release; otherwise only on
// release.
#include "platform/ui/Control.h"

namespace gp {

class Slider : public Control {
 public:
  static constexpr double kKnob = 18;  // the knob's diameter; the track runs inside its half-widths
  static constexpr double kHeight = 20;

  Slider();
  Slider(double value, double minimum, double maximum);

  double doubleValue() const { return value_; }
  // Clamped to the range; sends no action.
  void setDoubleValue(double value);
  double minValue() const { return min_; }
  double maxValue() const { return max_; }
  // A reversed range is put in order; the value is clamped again.
  void setRange(double minimum, double maximum);

  const Layer& knobLayer() const { return *knob_; }
  // Where along the bounds a value sits (the knob's centre).
  double positionFor(double value) const;

  Size intrinsicContentSize() const override { return {kNoIntrinsicMetric, kHeight}; }
  void mouseDown(const Event& e) override;
  void mouseDragged(const Event& e) override;
  void mouseUp(const Event& e) override;

 protected:
  // Setters and state changes only mark the slider; its layers follow here.
  void updateLayer() override;

 private:
  double valueAt(const Event& e) const;
  void track(const Event& e);

  double value_ = 0, min_ = 0, max_ = 1;
  bool tracking_ = false;
  std::shared_ptr<Layer> rail_, fill_, knob_;
};

}  // namespace gp
