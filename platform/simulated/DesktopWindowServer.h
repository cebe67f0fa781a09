#pragma once
// The window server over a simulated desktop: our application is one of the
// desktop's running applications and each of our windows one of its windows,
// so the desktop's window list, Spaces and accessibility see them as they
// see any other application's. Main thread.
#include <sys/types.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/simulated/SimulatedDesktop.h"
#include "platform/simulated/SimulatedScreens.h"
#include "platform/ui/WindowServer.h"

namespace gp {

class DesktopWindowServer final : public WindowServer {
 public:
  // Registers our application in the desktop unless `pid` already runs
  // there; pid 0 lets the desktop choose one.
  DesktopWindowServer(std::shared_ptr<SimulatedDesktop> desktop, pid_t pid, std::string name,
                      std::string desktopId);

  const std::shared_ptr<SimulatedDesktop>& desktop() const { return desktop_; }

  pid_t ownPid() const override { return pid_; }
  std::vector<ScreenInfo> screens() const override { return screens_.screens(); }
  ScreenPoint pointerLocation() const override { return screens_.pointerLocation(); }
  void movePointer(ScreenPoint p) override;
  std::vector<WindowInfo> windows() const override;

  Expected<uint32_t> createWindow(const ServerWindowState& state) override;
  void updateWindow(uint32_t number, const ServerWindowState& state) override;
  void destroyWindow(uint32_t number) override;
  void orderWindow(uint32_t number, ServerOrder place, uint32_t relativeTo) override;

  std::optional<pid_t> frontmostPid() const override { return desktop_->frontmost(); }
  void activateOwnApplication() override;
  void deactivateOwnApplication() override;
  void raiseForeignWindow(uint32_t number) override;

 private:
  double primaryHeight() const;

  std::shared_ptr<SimulatedDesktop> desktop_;
  SimulatedScreens screens_;
  pid_t pid_ = 0;
  std::optional<pid_t> previous_;  // in front before we activated
  std::map<uint32_t, ServerWindowState> states_;
};

}  // namespace gp
