#pragma once
// The swatch grid of the colour panel, with the chosen colour ringed.
#include "platform/ui/View.h"

namespace gp {

class ColorPanel;

class ColorSwatchView : public View {
 public:
  explicit ColorSwatchView(ColorPanel& panel);

  // Swatch rectangles in this view's (flipped) coordinates; -1 outside all.
  Rect swatchRect(int index) const;
  int swatchAt(Point local) const;

  bool acceptsFirstMouse(const Event&) const override { return true; }
  void mouseDown(const Event& e) override;
  void mouseDragged(const Event& e) override;
  void mouseUp(const Event& e) override;
  void draw(Painter& painter, const Rect& dirtyRect) override;

 private:
  void pickAt(const Event& e, bool final);
  ColorPanel& panel_;
};

}  // namespace gp
