#pragma once
// The invisible panel the popover hangs from: 24 × 1 points, borderless and
// non-activating, at the status-bar level on every Space (full-screen ones
// too), clear, shadowless and ignoring the mouse. The popover is shown below
// its content view; the shell moves it under the menu-bar band of the screen
// the popover opens on. Main thread only.
#include "platform/ui/Panel.h"

namespace gp {

class PopoverAnchor : public Panel {
 public:
  explicit PopoverAnchor(Application& app);
  bool canBecomeKey() const override { return false; }
};

}  // namespace gp
