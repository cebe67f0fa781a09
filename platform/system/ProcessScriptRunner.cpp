/*
 * Boils one interpreter run down to trimmed text or one error, testing the time-out before the
 * exit code so that a stopped script reports ETIMEDOUT.
 */
#include "platform/system/ProcessScriptRunner.h"

#include <cerrno>
#include <cstdio>

#include "platform/foundation/Process.h"
#include "platform/foundation/Text.h"

namespace gp {

Expected<std::string> ProcessScriptRunner::run(const std::string& script) {
  RunOptions options;
  options.outputCap = 64u << 10;
  options.killGrace = killGrace_;
  auto ran = gp::run({interpreter_, "-e", script}, nullptr, timeout_, {}, options);
  if (!ran) return ran.error();
  if (ran->timedOut) {
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%g", timeout_);
    return makeError(interpreter_ + " was stopped after " + seconds + " s", ETIMEDOUT);
  }
  if (ran->exitCode != 0) {
    // An interpreter that wrote only blanks still gets a reason: exit code 3 reads "exit status
    // 3".
    std::string why = text::trim(ran->err);
    if (why.empty()) why = "exit status " + std::to_string(ran->exitCode);
    return makeError(interpreter_ + ": " + why);
  }
  return text::trim(ran->out);
}

}  // namespace gp
