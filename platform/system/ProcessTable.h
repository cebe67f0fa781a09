#pragma once
// The process table: which processes run, and what each one is. Session
// discovery reads it on its scan queue, so implementations are safe to call
// from any thread. A process that exits between two calls, or during one,
// gives an error value (ESRCH or ENOENT), never a partial record.
#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <optional>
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
  bool kernelThread = false;            // a thread of the kernel's own (no program, never execs)
  // A child that has not run a program of its own yet: between fork and exec
  // it still shows its parent's name and arguments. Cleared by the exec.
  bool forkedWithoutExec = false;

  bool hasTerminal() const { return terminalDevice != 0; }
  // True when the process sits on a terminal but not in its foreground group,
  // such as a job started with '&' from a shell.
  bool inBackground() const {
    return hasTerminal() && terminalForegroundGroup > 0 && terminalForegroundGroup != processGroup;
  }
};

// One entry of a listing: a process id and a token for the process it names
// now. The token stays while the process lives (also across an exec) and
// differs once the id names another process; 0 means the table cannot tell.
struct ListedProcess {
  pid_t pid = 0;
  std::uint64_t identity = 0;
};

// One process's status, read again and again more cheaply than through
// ProcessTable::info() where the table can keep it open. It stays bound to the
// process it was opened on: once that one is gone it fails (ESRCH), also when
// its id has been given to another process.
class ProcessStatusReader {
 public:
  virtual ~ProcessStatusReader() = default;
  virtual Expected<ProcessInfo> read() = 0;
};

class ProcessTable {
 public:
  virtual ~ProcessTable() = default;

  // Every process id, ascending.
  virtual std::vector<pid_t> allPids() const = 0;
  // The same listing with identity tokens. By default every token is 0.
  virtual std::vector<ListedProcess> listProcesses() const;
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
  // The same, where the table can tell them without looking at every
  // process; nullopt where it cannot, or the process is gone. By default
  // nullopt.
  virtual std::optional<std::vector<pid_t>> childrenWithoutScan(pid_t pid) const;
  // A reader of one process's status; none when the table has nothing to
  // keep open (use info() then). By default none.
  virtual std::unique_ptr<ProcessStatusReader> openStatus(pid_t pid) const;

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
