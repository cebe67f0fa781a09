#pragma once
// What discovery asks of the process table about one process: its arguments,
// folder, parent, terminal and start time, and the tool shells a session
// runs. Works over any ProcessTable (the /proc one, or a fake in tests) and
// takes "now" from the clock it is given. Safe to call from any thread.
#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace gp {

class ProcessTable;
class WallClock;

struct BsdInfo {
  std::int32_t ppid = 0;
  std::string tty;  // "pts3"; empty without a terminal
};

struct ToolShells {
  std::int64_t count = 0;
  double earliest = 0;  // start of the oldest one, seconds since 1970; 0 when none
  bool operator==(const ToolShells&) const = default;
};

class ProcessInspector {
 public:
  // Both must outlive the inspector.
  ProcessInspector(const ProcessTable& table, const WallClock& clock);

  std::vector<std::int32_t> allPIDs() const;
  // The arguments, the program name first; arguments that are not valid
  // UTF-8 are left out. Empty when they cannot be read.
  std::vector<std::string> processArgs(std::int32_t pid) const;
  std::optional<std::string> processCWD(std::int32_t pid) const;
  std::optional<BsdInfo> processBSDInfo(std::int32_t pid) const;
  std::optional<double> processStartEpoch(std::int32_t pid) const;

  // Children of `claudePid` that are tool shells (zsh, bash or sh run with
  // "-c" and a shell-snapshot argument, never a hook script) started after
  // `since` and more than a second ago.
  ToolShells runningToolShells(std::int32_t claudePid, double since) const;
  // The argument test alone, in the order the checks are cheapest.
  static bool isToolShellCommand(const std::vector<std::string>& args);

  const ProcessTable& table() const { return table_; }

 private:
  const ProcessTable& table_;
  const WallClock& clock_;
};

}  // namespace gp
