#include "installer/AppQuitter.h"

#include <csignal>

#include "installer/AppProcesses.h"

namespace gp::installer {

ProcessAppQuitter::ProcessAppQuitter(Pauser& pauser, Finder finder)
    : pauser_(pauser), finder_(std::move(finder)) {
  if (!finder_) finder_ = [] { return appProcesses(); };
}

void ProcessAppQuitter::quitRunningApp(const std::string& /*installedApp*/) {
  // Every copy, not only the one inside the bundle: a copy started from
  // elsewhere would keep running beside the new one.
  auto running = finder_();
  if (running.empty()) return;
  for (pid_t pid : running) ::kill(pid, SIGTERM);
  double deadline = pauser_.now() + kPatience;
  while (pauser_.now() < deadline) {
    if (finder_().empty()) return;
    pauser_.pause(kSlice);
  }
  // Listed afresh, so a pid that ended and was reused is not hit.
  for (pid_t pid : finder_()) ::kill(pid, SIGKILL);
}

}  // namespace gp::installer
