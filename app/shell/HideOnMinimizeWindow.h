#pragma once
// The main window's class: minimising (the button or the command) only
// tells onMinimize, which decides: the desktop's own minimising (through
// minimizeForReal) where it has a way back, else parking. Main thread only.
#include <functional>

#include "platform/ui/Window.h"

namespace gp {

class HideOnMinimizeWindow : public Window {
 public:
  using Window::Window;

  std::function<void()> onMinimize;

  void performMinimize() override { minimize(); }
  void minimize() override {
    if (onMinimize) onMinimize();
  }
  void minimizeForReal() { Window::minimize(); }
};

}  // namespace gp
