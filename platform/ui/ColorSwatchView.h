#pragma once
// The colour panel's row of recent colours, the panel's colour ringed. A
// press picks the swatch under the pointer (a drag follows it, the release
// finishes); with the keyboard, Left/Right move a cursor along the row and
// Return or Space picks the swatch under it.
#include "platform/ui/ColorPanelPart.h"

namespace gp {

class ColorSwatchView : public ColorPanelPart {
 public:
  explicit ColorSwatchView(ColorPanel& panel);

  // Swatch rectangles in this view's (flipped) coordinates; empty outside
  // the row.
  Rect swatchRect(int index) const;
  int swatchAt(Point local) const;  // -1 outside every swatch

  void keyDown(const Event& e) override;
  void draw(Painter& painter, const Rect& dirtyRect) override;

 private:
  void pickAt(Point local, bool final) override;
  int cursor_ = 0;
};

}  // namespace gp
