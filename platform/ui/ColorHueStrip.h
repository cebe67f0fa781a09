#pragma once
// The colour panel's hue strip: red at both ends, through yellow, green,
// cyan, blue and magenta. A press or drag picks the hue under the pointer;
// with the keyboard, Left/Right (or Down/Up) move it by one degree (Shift:
// ten).
#include "platform/ui/ColorPanelPart.h"

namespace gp {

class ColorHueStrip : public ColorPanelPart {
 public:
  explicit ColorHueStrip(ColorPanel& panel);

  // The coloured strip, inside the room the mark and the focus ring take.
  Rect strip() const;
  // The mark's centre along the strip, in this view's coordinates.
  double markX() const;

  void keyDown(const Event& e) override;
  void draw(Painter& painter, const Rect& dirtyRect) override;

 private:
  void pickAt(Point local, bool final) override;
};

}  // namespace gp
