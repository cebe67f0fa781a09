#pragma once
// The hook's state files as this run of the app found them when it started:
// a "done" written before the launch reads "idle". Whether a state file is
// one of them is decided by its name and modification time as listed then,
// not by comparing its time with the launch's: the clock may be set back
// after the launch, and every state file written after that would otherwise
// look older than the app. A file listed but written after the launch's
// moment (between the launch and the first scan) is not one of them.
#include <string>
#include <unordered_map>

namespace gp {

class LaunchStateFiles {
 public:
  LaunchStateFiles() = default;
  // Lists `dataDir`'s "state-" files (regular files only, no link followed).
  static LaunchStateFiles list(const std::string& dataDir, double launchTime);

  // Whether the state file of `tty`, modified at `mtime`, is the one that
  // was there before the launch.
  bool predatesLaunch(const std::string& tty, double mtime) const;

 private:
  std::unordered_map<std::string, double> mtimes_;  // by terminal
};

}  // namespace gp
