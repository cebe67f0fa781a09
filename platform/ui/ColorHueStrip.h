#pragma once
// The colour panel's hue strip: red at both ends, through yellow, green,
// cyan, blue and magenta. A press or drag picks the hue under the pointer;
// with the keyboard, Left/Right (or Down/Up) move it by one degree (Shift:
// ten).
#include "platform/ui/View.h"

namespace gp {

class ColorPanel;

class ColorHueStrip : public View {
 public:
  explicit ColorHueStrip(ColorPanel& panel);

  // The coloured strip, inside the room the mark and the focus ring take.
  Rect strip() const;
  // The mark's centre along the strip, in this view's coordinates.
  double markX() const;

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
