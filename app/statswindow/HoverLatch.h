#pragma once
// Keeps a chart's tip away after its data changed until the pointer really
// moves: the host reports a pointer that stands still again whenever the
// layout under it changes, and that report must not bring the tip back.
#include <optional>

#include "platform/graphics/Geometry.h"

namespace gp {

class HoverLatch {
 public:
  // New data: the pointer where it stands now shows nothing.
  void hold() { heldAt_ = last_; }
  // Whether a report of the pointer at `p` may hover; false while it has not
  // left the point where it stood at the last hold().
  bool moved(Point p) {
    last_ = p;
    if (heldAt_ && *heldAt_ == p) return false;
    heldAt_.reset();
    return true;
  }
  void left() {
    last_.reset();
    heldAt_.reset();
  }

 private:
  std::optional<Point> last_;
  std::optional<Point> heldAt_;
};

}  // namespace gp
