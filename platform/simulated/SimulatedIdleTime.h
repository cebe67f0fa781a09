#pragma once
// Idle time of a simulated desktop: what the test set, growing with the
// desktop's clock when it has one.
#include <memory>

#include "platform/simulated/SimulatedDesktop.h"
#include "platform/system/IdleTime.h"

namespace gp {

class SimulatedIdleTime final : public IdleTime {
 public:
  explicit SimulatedIdleTime(std::shared_ptr<SimulatedDesktop> desktop)
      : desktop_(std::move(desktop)) {}
  double secondsSinceLastInput() const override { return desktop_->idleSeconds(); }

 private:
  std::shared_ptr<SimulatedDesktop> desktop_;
};

}  // namespace gp
