#pragma once
// Draws an alert window's texts and buttons and presses the button clicked.
#include "platform/ui/View.h"

namespace gp {

class AlertWindow;

class AlertView : public View {
 public:
  explicit AlertView(AlertWindow& window);

  bool acceptsFirstMouse(const Event&) const override { return true; }
  bool acceptsFirstResponder() const override { return true; }
  void mouseDown(const Event& e) override;
  void mouseUp(const Event& e) override;
  void keyDown(const Event& e) override;
  void draw(Painter& painter, const Rect& dirtyRect) override;

 private:
  AlertWindow& window_;
};

}  // namespace gp
