#pragma once
// The picture of what is being dragged, riding under the pointer above every
// window: a borderless, click-through, non-activating panel showing the
// dragged item's image with a soft shadow. It is an ordinary window of ours,
// so it shows on every window server (in memory, the simulated desktop, an
// X11 display) and in the presenter's pictures. Main thread only.
#include <functional>
#include <memory>

#include "platform/graphics/Image.h"
#include "platform/ui/Panel.h"

namespace gp {

class DragImageWindow : public Panel {
 public:
  static constexpr double kAlpha = 0.85;
  static constexpr double kSlideBack = 0.25;  // seconds

  // Shown at once at `frame` (screen points).
  DragImageWindow(Application& app, std::shared_ptr<const Image> image, const Rect& frame);

  bool canBecomeKey() const override { return false; }

  // Follows the pointer: moved at once.
  void follow(const Rect& frame) { setFrame(frame); }
  // Slides to `frame` (where the drag began), then calls `done`.
  void slideBack(const Rect& frame, std::function<void()> done);
};

}  // namespace gp
