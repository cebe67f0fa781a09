#pragma once
// The window list of a simulated desktop; its changes are told on the main
// loop.
#include <memory>

#include "platform/foundation/MainLoop.h"
#include "platform/simulated/SimulatedDesktop.h"
#include "platform/system/WindowList.h"

namespace gp {

class SimulatedWindowList final : public WindowList {
 public:
  // The loop delivers the change notices and must outlive the subscriptions.
  SimulatedWindowList(std::shared_ptr<SimulatedDesktop> desktop, MainLoop& loop)
      : desktop_(std::move(desktop)), loop_(loop) {}
  std::vector<WindowInfo> windows(Option option) const override {
    return desktop_->windowList(option);
  }
  Subscription watchChanges(std::function<void()> fn) const override;

 private:
  std::shared_ptr<SimulatedDesktop> desktop_;
  MainLoop& loop_;
};

}  // namespace gp
