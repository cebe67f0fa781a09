#pragma once
// The screens of a simulated desktop, turned from the desktop's window-server
// coordinates (origin top-left, y down) into screen coordinates (origin
// bottom-left of the primary screen, y up).
#include <memory>

#include "platform/simulated/SimulatedDesktop.h"
#include "platform/system/Screens.h"

namespace gp {

class SimulatedScreens final : public Screens {
 public:
  explicit SimulatedScreens(std::shared_ptr<SimulatedDesktop> desktop)
      : desktop_(std::move(desktop)) {}

  std::vector<ScreenInfo> screens() const override;
  ScreenPoint pointerLocation() const override;

 private:
  std::shared_ptr<SimulatedDesktop> desktop_;
};

}  // namespace gp
