#pragma once
// The small grip in the popover's bottom-right corner: pressing it starts a
// resize, each drag step reports how far the pointer moved since the press
// in screen points (dx to the right, dy downwards), and the pointer shows
// the diagonal resize shape over it. Main thread only.
#include <functional>

#include "platform/graphics/Geometry.h"
#include "platform/ui/View.h"

namespace gp {

class ResizeGrip : public View {
 public:
  static constexpr double kSize = 16;

  ResizeGrip();

  std::function<void()> onBegin;
  std::function<void(double dx, double dy)> onDrag;

  Size intrinsicContentSize() const override { return {kSize, kSize}; }
  bool acceptsFirstMouse(const Event&) const override { return true; }
  void mouseDown(const Event& e) override;
  void mouseDragged(const Event& e) override;
  void resetCursorRects() override;
  void updateLayer() override;

 private:
  Point startMouse_;
};

}  // namespace gp
