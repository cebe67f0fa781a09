#pragma once
// Runs a helper program and waits for it: an argument vector, never a shell
// string, and a time-out after which the program (and what it started) is
// killed. Blocks the calling thread. Tests give a recording runner instead.
#include <string>
#include <vector>

#include "platform/foundation/Expected.h"
#include "platform/foundation/Process.h"

namespace gp {

class CommandRunner {
 public:
  virtual ~CommandRunner() = default;
  // Fails only when the program cannot be started; a program that fails or
  // times out gives its result (exit code, timedOut).
  virtual Expected<ProcessResult> run(const std::vector<std::string>& argv, double timeoutSeconds) = 0;
};

// Runs programs as child processes with our environment, output captured.
class ProcessCommandRunner final : public CommandRunner {
 public:
  Expected<ProcessResult> run(const std::vector<std::string>& argv, double timeoutSeconds) override;
};

}  // namespace gp
