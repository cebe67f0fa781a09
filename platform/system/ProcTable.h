#pragma once
// The process table read from the Linux /proc file system.
#include <atomic>
#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "platform/system/ProcessTable.h"
#include "platform/system/TerminalNames.h"

namespace gp {

class ProcTable : public ProcessTable {
 public:
  struct Options {
    std::string procRoot = "/proc";
    std::string devRoot = "/dev";
    long clockTicks = 0;  // per second; 0 asks the system
    std::size_t argumentsCap = 256 * 1024;
    std::size_t environmentCap = 256 * 1024;
  };

  ProcTable() : ProcTable(Options{}) {}
  explicit ProcTable(Options options);

  std::vector<pid_t> allPids() const override;
  // The tokens are the inode numbers of the /proc/<pid> folders: the kernel
  // keeps one for a process's whole life and gives a new process a new one.
  std::vector<ListedProcess> listProcesses() const override;
  Expected<ProcessInfo> info(pid_t pid) const override;
  Expected<std::vector<std::string>> arguments(pid_t pid) const override;
  Expected<std::string> executablePath(pid_t pid) const override;
  Expected<std::string> currentDirectory(pid_t pid) const override;
  Expected<std::vector<std::string>> environment(pid_t pid) const override;
  std::vector<pid_t> children(pid_t pid) const override;
  // Holds /proc/<pid>/stat open.
  std::unique_ptr<ProcessStatusReader> openStatus(pid_t pid) const override;

  // The process's status from the text of its status file.
  Expected<ProcessInfo> infoFromStat(std::string_view text, pid_t pid) const;

 private:
  std::string pidPath(pid_t pid, const char* leaf) const;
  std::optional<std::vector<pid_t>> childrenFromTasks(pid_t pid) const;
  std::optional<double> bootTime() const;

  Options options_;
  TerminalNames terminals_;
  mutable std::once_flag bootOnce_;
  mutable std::optional<double> bootTime_;
  static constexpr int kUnknownChildLists = 0, kHasChildLists = 1, kNoChildLists = 2;
  mutable std::atomic<int> childLists_{kUnknownChildLists};
};

}  // namespace gp
