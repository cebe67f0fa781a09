#pragma once
// The open panel's stand-in window content: its message and prompt, and a
// Cancel button (there is no browser to choose with).
#include "platform/ui/View.h"

namespace gp {

class OpenPanel;

class OpenPanelView : public View {
 public:
  explicit OpenPanelView(OpenPanel& panel);

  // The Cancel button, in this view's coordinates.
  Rect cancelButtonRect() const;
  bool acceptsFirstMouse(const Event&) const override { return true; }
  void mouseUp(const Event& e) override;
  void draw(Painter& painter, const Rect& dirtyRect) override;

 private:
  OpenPanel& panel_;
};

}  // namespace gp
