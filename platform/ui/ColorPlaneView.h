#pragma once
// The colour panel's saturation and brightness area for the panel's hue:
// saturation grows to the right, brightness upwards. A press or drag picks
// the colour under the pointer; with the keyboard, the arrows move the mark
// by one hundredth (Shift: a tenth).
#include "platform/ui/View.h"

namespace gp {

class ColorPanel;

class ColorPlaneView : public View {
 public:
  explicit ColorPlaneView(ColorPanel& panel);

  // The coloured area, inside the room the focus ring takes.
  Rect area() const;
  // Where the panel's colour sits, in this (flipped) view's coordinates.
  Point markPoint() const;

  bool acceptsFirstMouse(const Event&) const override { return true; }
  bool acceptsFirstResponder() const override { return true; }
  bool becomeFirstResponder() override;
  bool resignFirstResponder() override;
  void mouseDown(const Event& e) override;
  void mouseDragged(const Event& e) override;
  void mouseUp(const Event& e) override;
  void keyDown(const Event& e) override;
  void draw(Painter& painter, const Rect& dirtyRect) override;

 private:
  void pickAt(const Event& e, bool final);
  ColorPanel& panel_;
};

}  // namespace gp
