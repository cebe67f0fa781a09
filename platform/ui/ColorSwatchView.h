#pragma once
// The colour panel's row of recent colours, the panel's colour ringed. A
// press picks the swatch under the pointer (a drag follows it, the release
// finishes); with the keyboard, Left/Right move a cursor along the row and
// Return or Space picks the swatch under it.
#include "platform/ui/View.h"

namespace gp {

class ColorPanel;

class ColorSwatchView : public View {
 public:
  explicit ColorSwatchView(ColorPanel& panel);

  // Swatch rectangles in this view's (flipped) coordinates; empty outside
  // the row.
  Rect swatchRect(int index) const;
  int swatchAt(Point local) const;  // -1 outside every swatch
  int keyboardIndex() const { return cursor_; }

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
  int cursor_ = 0;
};

}  // namespace gp
