#pragma once
// The colour panel's saturation and brightness area for the panel's hue:
// saturation grows to the right, brightness upwards. A press or drag picks
// the colour under the pointer; with the keyboard, the arrows move the mark
// by one hundredth (Shift: a tenth).
#include "platform/ui/ColorPanelPart.h"

namespace gp {

class ColorPlaneView : public ColorPanelPart {
 public:
  explicit ColorPlaneView(ColorPanel& panel);

  // The coloured area, inside the room the focus ring takes.
  Rect area() const;
  // Where the panel's colour sits, in this (flipped) view's coordinates.
  Point markPoint() const;

  void keyDown(const Event& e) override;
  void draw(Painter& painter, const Rect& dirtyRect) override;

 private:
  void pickAt(Point local, bool final) override;
};

}  // namespace gp
