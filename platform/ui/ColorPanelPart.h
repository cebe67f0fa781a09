#pragma once
// What the colour panel's area, hue strip and recent colours share: a press
// takes the keyboard and picks, a drag follows, the release finishes; the
// focus ring drawn while the part has the keyboard; arrow keys as steps.
#include "platform/graphics/Painter.h"
#include "platform/ui/View.h"

namespace gp {

class ColorPanel;

class ColorPanelPart : public View {
 public:
  bool acceptsFirstMouse(const Event&) const override { return true; }
  bool acceptsFirstResponder() const override { return true; }
  bool becomeFirstResponder() override;
  bool resignFirstResponder() override;
  void mouseDown(const Event& e) override;
  void mouseDragged(const Event& e) override;
  void mouseUp(const Event& e) override;

  // Arrow keys as a step: -1, 0 or +1 along each axis (up is +1); Shift
  // makes it ten; none with Command or Control.
  struct ArrowStep {
    int dx = 0;
    int dy = 0;
    bool any() const { return dx != 0 || dy != 0; }
  };
  static ArrowStep arrowStep(const Event& e);

 protected:
  explicit ColorPanelPart(ColorPanel& panel);

  // The user pressed, dragged (`final` false) or let go (true) at `local`,
  // in this view's (flipped) coordinates.
  virtual void pickAt(Point local, bool final) = 0;
  bool hasKeyboard() const;
  void strokeFocusRing(Painter& painter, const Rect& around, double radius) const;

  ColorPanel& panel_;
};

}  // namespace gp
