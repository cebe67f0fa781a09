#pragma once
// A desktop with no applications whose requests all succeed and do nothing:
// the base of fakes that record one kind of request.
#include "platform/system/Workspace.h"

namespace gp::test {

class EmptyWorkspace : public Workspace {
 public:
  std::vector<RunningApplication> runningApplications() const override { return {}; }
  std::optional<RunningApplication> application(pid_t) const override { return std::nullopt; }
  std::optional<RunningApplication> frontmostApplication() const override { return std::nullopt; }
  Expected<void> activate(pid_t, std::uint32_t) override { return {}; }
  Expected<void> openURL(const std::string&) override { return {}; }
  Expected<void> open(const std::string&, const std::string&) override { return {}; }
  Subscription observe(WorkspaceNotification::Kind, Observer) override { return {}; }
  using Workspace::activate;
};

}  // namespace gp::test
