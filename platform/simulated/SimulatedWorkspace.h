/*
 * Declares a workspace whose answers and actions come from a shared simulated desktop. The object
 * itself keeps only the desktop and the loop, so queries reflect the desktop at the time of the
 * call.
 */
#pragma once
// The workspace of a simulated desktop.
#include <memory>

#include "platform/foundation/MainLoop.h"
#include "platform/simulated/SimulatedDesktop.h"
#include "platform/system/Workspace.h"

namespace gp {

class SimulatedWorkspace final : public Workspace {
 public:
  // The loop delivers notifications and must outlive the subscriptions.
  SimulatedWorkspace(std::shared_ptr<SimulatedDesktop> desktop, MainLoop& loop);

  std::vector<RunningApplication> runningApplications() const override;
  std::optional<RunningApplication> application(pid_t pid) const override;
  std::optional<RunningApplication> frontmostApplication() const override;
  Expected<void> activate(pid_t pid, std::uint32_t options) override;
  Expected<void> raiseWindow(std::uint32_t window) override;
  std::optional<ActiveWindow> activeWindow() const override;
  Expected<void> openURL(const std::string& url) override;
  Expected<void> open(const std::string& target, const std::string& desktopId) override;
  // Each call sets up its own relay for one kind, so watching several kinds takes several
  // subscriptions.
  Subscription observe(WorkspaceNotification::Kind kind, Observer fn) override;

  using Workspace::activate;
  using Workspace::runningApplications;

 private:
  std::shared_ptr<SimulatedDesktop> desktop_;
  // Held by reference, so unlike the desktop it is not kept alive by this object.
  MainLoop& loop_;
};

}  // namespace gp
