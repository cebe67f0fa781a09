#include "installer/AppQuitter.h"

#include <csignal>

#include "installer/BundleProcesses.h"

namespace gp::installer {

ProcessAppQuitter::ProcessAppQuitter(Pauser& pauser, Finder finder)
    : pauser_(pauser), finder_(std::move(finder)) {
  if (!finder_) finder_ = [](const std::string& bundle) { return processesInside(bundle); };
}

void ProcessAppQuitter::quitRunningApp(const std::string& installedApp) {
  auto running = finder_(installedApp);
  if (running.empty()) return;
  for (pid_t pid : running) ::kill(pid, SIGTERM);
  double deadline = pauser_.now() + kPatience;
  while (pauser_.now() < deadline) {
    if (finder_(installedApp).empty()) return;
    pauser_.pause(kSlice);
  }
  // Listed afresh, so a pid that ended and was reused is not hit.
  for (pid_t pid : finder_(installedApp)) ::kill(pid, SIGKILL);
}

}  // namespace gp::installer
