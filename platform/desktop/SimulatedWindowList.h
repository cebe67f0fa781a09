/*
 * Answers window queries by asking the desktop anew on each call; nothing is cached here.
 */
#pragma once
// The window list of a simulated desktop.
#include <memory>

#include "platform/desktop/SimulatedDesktop.h"
#include "platform/system/WindowList.h"

namespace gp {

class SimulatedWindowList final : public WindowList {
 public:
  explicit SimulatedWindowList(std::shared_ptr<SimulatedDesktop> desktop)
      : desktop_(std::move(desktop)) {}
  std::vector<WindowInfo> windows(Option option) const override {
    return desktop_->windowList(option);
  }

 private:
  // Shared ownership keeps the desktop alive for as long as this list exists.
  std::shared_ptr<SimulatedDesktop> desktop_;
};

}  // namespace gp
