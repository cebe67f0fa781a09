#pragma once
// Starts the usage probe's shell and tells when it has ended. An interface so
// that the probe's decisions (throttle, single flight, time-out) can be
// checked without processes; ChildProbeLauncher is the real one.
#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/foundation/Expected.h"

namespace gp {

class ProbeLauncher {
 public:
  // The exit status, or 128 + the signal that ended it.
  using ExitHandler = std::function<void(int exitCode)>;

  virtual ~ProbeLauncher() = default;

  // Starts argv in a process group of its own, with the app's environment and
  // no standard input or output, without waiting for it. `onExit` runs from a
  // later poll() once the process has ended and been reaped.
  virtual Expected<pid_t> launch(const std::vector<std::string>& argv, ExitHandler onExit) = 0;
  // Reaps what has ended, without blocking; runs the exit handlers.
  virtual void poll() = 0;
  // Sends `signal` to the process group that launch() made.
  virtual void signalGroup(pid_t pid, int signal) = 0;
};

}  // namespace gp
