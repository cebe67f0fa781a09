#pragma once
// A window for auxiliary content: anchors, toasts, rings, pickers, menus,
// popovers. Unlike ordinary windows a panel hides while the application is
// inactive unless told otherwise, never becomes the main window, and may
// float above normal windows. A non-activating panel (style bit
// kNonactivatingPanel) takes clicks without bringing the application forward.
#include "platform/ui/Window.h"

namespace gp {

class Panel : public Window {
 public:
  Panel(Application& app, const Rect& contentRect, WindowStyleMask style);

  bool isFloatingPanel() const { return floating_; }
  // Floating panels sit at the floating level; others at the normal level.
  void setFloatingPanel(bool on);
  bool isNonactivating() const { return hasStyle(windowstyle::kNonactivatingPanel); }

  bool canBecomeMain() const override { return false; }

 private:
  bool floating_ = false;
};

}  // namespace gp
