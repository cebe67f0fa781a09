#pragma once
// The window server of a machine with no display (the app run as a
// service): no screens, no pointer, no windows of anyone's, and every window
// of ours refused with the reason, so a window that asks for its place
// stays without one and draws nowhere. Our windows still exist as objects:
// their views, controllers and timers run as anywhere else. Main thread.
#include "platform/ui/WindowServer.h"

namespace gp {

class NoDisplayWindowServer final : public WindowServer {
 public:
  explicit NoDisplayWindowServer(pid_t ownPid) : ownPid_(ownPid) {}

  pid_t ownPid() const override { return ownPid_; }
  std::vector<ScreenInfo> screens() const override { return {}; }
  ScreenPoint pointerLocation() const override { return {}; }
  void movePointer(ScreenPoint) override {}
  std::vector<WindowInfo> windows() const override { return {}; }

  Expected<uint32_t> createWindow(const ServerWindowState& state) override;
  // No window of ours has a number: nothing reaches these.
  void updateWindow(uint32_t, const ServerWindowState&) override {}
  void destroyWindow(uint32_t) override {}
  void orderWindow(uint32_t, ServerOrder, uint32_t) override {}

  std::optional<pid_t> frontmostPid() const override { return std::nullopt; }
  void activateOwnApplication() override {}
  void deactivateOwnApplication() override {}
  void raiseForeignWindow(uint32_t) override {}

 private:
  pid_t ownPid_;
};

}  // namespace gp
