/*
 * Draws an on/off switch with two sublayers and flips it on a completed click. State changes only
 * mark the view; updateLayer then derives frames and colours from the state and bounds.
 */
#include "platform/ui/Switch.h"

#include <algorithm>

#include "platform/ui/SystemColors.h"

namespace gp {

Switch::Switch() : track_(Layer::create()), knob_(Layer::create()) {
  track_->name = "track";
  knob_->name = "knob";
  knob_->shadowOpacity = 0.25;
  knob_->shadowRadius = 1;
  knob_->shadowOffset = {0, -0.5};
  layer()->addSublayer(track_);
  layer()->addSublayer(knob_);
  setFrameSize(kSize);
}

void Switch::setState(ControlState state) {
  if (state == state_) return;
  state_ = state;
  setNeedsDisplay();
}

void Switch::updateLayer() {
  Rect b = bounds();
  // At 38 by 22 the track's radius is 11 and the knob is 18 across, at x 18 when on and 2 when
  // off.
  double h = std::min(b.height(), b.width());
  Rect track = Rect::make(b.minX(), b.midY() - h / 2, b.width(), h);
  track_->setFrame(track);
  track_->cornerRadius = h / 2;
  track_->backgroundColor = resolve(isOn() ? colors::kControlAccent : colors::kControlTrack);
  double inset = 2, d = std::max(0.0, h - 2 * inset);
  double x = isOn() ? track.maxX() - inset - d : track.minX() + inset;
  knob_->setFrame(Rect::make(x, track.minY() + inset, d, d));
  knob_->cornerRadius = d / 2;
  knob_->backgroundColor = resolve(colors::kKnob);
  // Dimmed through the sublayers: the view's own alpha stays the owner's.
  track_->opacity = knob_->opacity = isEnabled() ? 1 : 0.5;
}

void Switch::mouseDown(const Event&) {
  if (!isEnabled()) return;
  pressed_ = true;
  setHighlighted(true);
}

void Switch::mouseUp(const Event& e) {
  // Ignores a release whose press came while the switch was disabled.
  if (!pressed_) return;
  pressed_ = false;
  setHighlighted(false);
  if (!isEnabled() || !bounds().contains(convertPointFrom(e.locationInHost, nullptr))) return;
  // Flipped before the action goes out, so its receiver reads the new state.
  setOn(!isOn());
  sendAction();
}

}  // namespace gp
