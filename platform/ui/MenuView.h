#pragma once
// Draws a menu's items in a menu window and reports clicks and hovering.
#include "platform/ui/View.h"

namespace gp {

class MenuWindow;

class MenuView : public View {
 public:
  explicit MenuView(MenuWindow& window);

  bool acceptsFirstMouse(const Event&) const override { return true; }
  void mouseDown(const Event& e) override;
  void mouseDragged(const Event& e) override;
  void mouseUp(const Event& e) override;
  void mouseMoved(const Event& e) override;
  void mouseExited(const Event& e) override;
  void draw(Painter& painter, const Rect& dirtyRect) override;

 private:
  MenuWindow& window_;
};

}  // namespace gp
