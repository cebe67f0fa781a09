/*
 * Launches the program without arguments and reports only whether the spawn succeeded; nothing
 * here waits for it or looks at its exit status.
 */
#include "installer/window/AppLauncher.h"

#include "platform/foundation/Process.h"

namespace gp::installer {

Expected<void> ProcessAppLauncher::open(const std::string& program) {
  SpawnOptions options;
  options.input = StdStream::Null;
  options.output = StdStream::Null;
  options.error = StdStream::Null;
  options.newProcessGroup = true;
  auto started = spawn({program}, nullptr, options);
  if (!started) return started.error();
  return {};
}

}  // namespace gp::installer
