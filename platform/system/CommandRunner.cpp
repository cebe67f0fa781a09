#include "platform/system/CommandRunner.h"

namespace gp {

Expected<ProcessResult> ProcessCommandRunner::run(const std::vector<std::string>& argv, double timeoutSeconds) {
  RunOptions options;
  options.outputCap = 1u << 20;  // helpers answer in lines; a runaway one is cut
  options.killGrace = 0.2;
  return gp::run(argv, nullptr, timeoutSeconds, {}, options);
}

}  // namespace gp
