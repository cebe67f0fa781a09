#include "app/core/probe/ChildProbeLauncher.h"

#include <signal.h>

#include "platform/foundation/ChildReaper.h"

namespace gp {

Expected<pid_t> ChildProbeLauncher::launch(const std::vector<std::string>& argv,
                                           ExitHandler onExit) {
  SpawnOptions options;
  // A background probe must never read the app's terminal or write into it.
  options.input = StdStream::Null;
  options.output = StdStream::Null;
  options.error = StdStream::Null;
  // Its own group, so that a time-out stops the whole pipeline, not only the shell.
  options.newProcessGroup = true;
  return reaper_.spawn(argv, nullptr, options,
                       [handler = std::move(onExit)](pid_t, int exitCode) {
                         if (handler) handler(exitCode);
                       });
}

void ChildProbeLauncher::poll() { reaper_.reapFinished(); }

void ChildProbeLauncher::signalGroup(pid_t pid, int signal) {
  // Only a group this launcher made: the shell leads it until it is reaped.
  if (pid > 0 && reaper_.isTracked(pid)) ::kill(-pid, signal);
}

}  // namespace gp
