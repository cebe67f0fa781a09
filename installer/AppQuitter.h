#pragma once
// Quits running copies of the app before the installed one is replaced or
// removed: every process of this user running a program named "glimmerpod"
// (AppProcesses), wherever it was started from, so no copy is left running
// beside the new one. Asks each to terminate, waits up to 3.0 s looking
// again every 0.1 s, then force-terminates whatever is left. Nothing is
// reported; the step goes on.
#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

#include "installer/Pauser.h"

namespace gp::installer {

class AppQuitter {
 public:
  virtual ~AppQuitter() = default;
  // `installedApp` is the folder of the app about to be replaced or removed.
  virtual void quitRunningApp(const std::string& installedApp) = 0;
};

class ProcessAppQuitter final : public AppQuitter {
 public:
  using Finder = std::function<std::vector<pid_t>()>;
  static constexpr double kPatience = 3.0;
  static constexpr double kSlice = 0.1;

  // `finder` lists the running copies (appProcesses by default).
  explicit ProcessAppQuitter(Pauser& pauser, Finder finder = {});
  void quitRunningApp(const std::string& installedApp) override;

 private:
  Pauser& pauser_;
  Finder finder_;
};

}  // namespace gp::installer
