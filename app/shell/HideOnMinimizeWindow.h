#pragma once
// The main window's class: minimising (the button or the command) never
// miniaturises it; it only tells onMinimize, which parks the window instead.
// Main thread only.
#include <functional>

#include "platform/ui/Window.h"

namespace gp {

class HideOnMinimizeWindow : public Window {
 public:
  using Window::Window;

  std::function<void()> onMinimize;

  void performMiniaturize() override { miniaturize(); }
  void miniaturize() override {
    if (onMinimize) onMinimize();
  }
};

}  // namespace gp
