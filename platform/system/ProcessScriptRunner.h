#pragma once
// The script runner of a desktop whose scripting language has a command-line
// interpreter taking the script after "-e" (as many scripting shells do). The
// interpreter runs from an argument vector, never through a shell, in its own
// process group; a script still running at the time-out is stopped with its
// group (SIGTERM, then SIGKILL after the grace) and reaped, and the run fails
// with ETIMEDOUT. Blocks the calling thread for at most the time-out and the
// grace, so callers run it off the main thread. Any thread.
#include <string>

#include "platform/system/ScriptRunner.h"

namespace gp {

class ProcessScriptRunner final : public ScriptRunner {
 public:
  static constexpr double kDefaultTimeout = 2.0;
  static constexpr double kDefaultKillGrace = 0.5;

  explicit ProcessScriptRunner(std::string interpreter, double timeoutSeconds = kDefaultTimeout,
                               double killGrace = kDefaultKillGrace)
      : interpreter_(std::move(interpreter)), timeout_(timeoutSeconds), killGrace_(killGrace) {}

  // The script's output, trimmed; an error for a failed start, a time-out
  // or a non-zero exit (with what the interpreter wrote to its error stream).
  Expected<std::string> run(const std::string& script) override;

 private:
  std::string interpreter_;
  double timeout_;
  double killGrace_;
};

}  // namespace gp
