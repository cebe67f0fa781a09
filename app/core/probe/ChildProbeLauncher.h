#pragma once
// ProbeLauncher over real processes: posix_spawn through a ChildReaper, which
// reaps without blocking so the main thread never waits for the probe.
#include "app/core/probe/ProbeLauncher.h"

namespace gp {

class ChildReaper;

class ChildProbeLauncher final : public ProbeLauncher {
 public:
  // The reaper may be shared with other owners; it must outlive this object.
  explicit ChildProbeLauncher(ChildReaper& reaper) : reaper_(reaper) {}

  Expected<pid_t> launch(const std::vector<std::string>& argv, ExitHandler onExit) override;
  void poll() override;
  void signalGroup(pid_t pid, int signal) override;

 private:
  ChildReaper& reaper_;
};

}  // namespace gp
