#pragma once
// The process table: which processes run, and what each one is. Session
// discovery reads it on its scan queue, so implementations are safe to call
// from any thread. A process that exits between two calls, or during one,
// gives an error value (ESRCH or ENOENT), never a partial record.
#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/foundation/Expected.h"

namespace gp {

struct ProcessInfo {
  pid_t pid = 0;
  std::string command;       // short command name (at most 15 bytes on Linux)
  char state = '?';          // R, S, D, Z, T, ...
  pid_t parentPid = 0;
  pid_t processGroup = 0;
  pid_t session = 0;
  // The controlling terminal: its device number (0 for none) and its name,
  // the path below /dev without slashes ("pts3"); the name is empty when there
  // is no terminal or it could not be resolved.
  std::uint32_t terminalDevice = 0;
  std::string terminalName;
  pid_t terminalForegroundGroup = -1;  // -1 without a terminal
  double startTime = 0;                 // seconds since 1970

  bool hasTerminal() const { return terminalDevice != 0; }
  // True when the process sits on a terminal but not in its foreground group,
  // such as a job started with '&' from a shell.
  bool inBackground() const {
    return hasTerminal() && terminalForegroundGroup > 0 && terminalForegroundGroup != processGroup;
  }
};

class ProcessTable {
 public:
  virtual ~ProcessTable() = default;

  // Every process id, ascending.
  virtual std::vector<pid_t> allPids() const = 0;
  virtual Expected<ProcessInfo> info(pid_t pid) const = 0;
  // The argument vector, the program name first; raw bytes (they need not be
  // valid UTF-8). Empty for kernel threads and zombies.
  virtual Expected<std::vector<std::string>> arguments(pid_t pid) const = 0;
  virtual Expected<std::string> executablePath(pid_t pid) const = 0;
  virtual Expected<std::string> currentDirectory(pid_t pid) const = 0;
  // "NAME=value" entries, when the process's environment may be read.
  virtual Expected<std::vector<std::string>> environment(pid_t pid) const = 0;
  // Direct children, ascending; empty when there are none or pid is gone.
  virtual std::vector<pid_t> children(pid_t pid) const = 0;

  // Shorthands over info().
  Expected<pid_t> parentPid(pid_t pid) const {
    auto i = info(pid);
    if (!i) return i.error();
    return i->parentPid;
  }
  Expected<double> startTime(pid_t pid) const {
    auto i = info(pid);
    if (!i) return i.error();
    return i->startTime;
  }
};

}  // namespace gp
