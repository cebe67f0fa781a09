#pragma once
// The alert sound of a simulated desktop: each beep is counted there, not heard.
#include <memory>

#include "platform/simulated/SimulatedDesktop.h"
#include "platform/system/Beeper.h"

namespace gp {

class SimulatedBeeper final : public Beeper {
 public:
  explicit SimulatedBeeper(std::shared_ptr<SimulatedDesktop> desktop) : desktop_(std::move(desktop)) {}
  void beep() override { desktop_->beep(); }

 private:
  std::shared_ptr<SimulatedDesktop> desktop_;
};

}  // namespace gp
