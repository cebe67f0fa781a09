#pragma once
// An on/off switch: a capsule track, coloured with the accent when on, and
// a round knob at the end that matches the state. A click flips it and
// sends the action.
#include "platform/ui/Control.h"

namespace gp {

class Switch : public Control {
 public:
  static constexpr Size kSize{38, 22};

  Switch();

  bool isOn() const { return state_ == ControlState::On; }
  ControlState state() const { return state_; }
  // Changes the state without sending the action.
  void setState(ControlState state);
  void setOn(bool on) { setState(on ? ControlState::On : ControlState::Off); }

  const Layer& knobLayer() const { return *knob_; }

  Size intrinsicContentSize() const override { return kSize; }
  void mouseDown(const Event& e) override;
  void mouseUp(const Event& e) override;

 protected:
  // Setters and state changes only mark the switch; its layers follow here.
  void updateLayer() override;

 private:
  ControlState state_ = ControlState::Off;
  std::shared_ptr<Layer> track_, knob_;
  bool pressed_ = false;
};

}  // namespace gp
