#pragma once
// An in-memory process table for tests: processes are added, changed and
// removed by hand. Safe to change from a test while another thread reads.
#include <map>
#include <mutex>
#include <optional>

#include "platform/system/ProcessTable.h"

namespace gp {

class FakeProcessTable : public ProcessTable {
 public:
  struct Process {
    ProcessInfo info;  // info.pid is the key
    // A missing value reads as "permission denied", as for another user's process.
    std::optional<std::vector<std::string>> arguments = std::vector<std::string>{};
    std::optional<std::string> executablePath = std::string{};
    std::optional<std::string> currentDirectory = std::string{};
    std::optional<std::vector<std::string>> environment = std::vector<std::string>{};
  };

  // Adds a process or replaces the one with the same pid. A replacement with
  // the same start time is the same process after an exec and keeps its
  // identity token; any other is a new process under a reused id.
  void put(Process process);
  // A convenience for the common case.
  void put(pid_t pid, pid_t parentPid, std::vector<std::string> arguments,
           std::string currentDirectory = "/", std::string terminalName = "",
           double startTime = 0);
  void remove(pid_t pid);
  void clear();
  std::optional<Process> get(pid_t pid) const;

  std::vector<pid_t> allPids() const override;
  std::vector<ListedProcess> listProcesses() const override;
  Expected<ProcessInfo> info(pid_t pid) const override;
  Expected<std::vector<std::string>> arguments(pid_t pid) const override;
  Expected<std::string> executablePath(pid_t pid) const override;
  Expected<std::string> currentDirectory(pid_t pid) const override;
  Expected<std::vector<std::string>> environment(pid_t pid) const override;
  std::vector<pid_t> children(pid_t pid) const override;
  // As children(), for a process in the table.
  std::optional<std::vector<pid_t>> childrenWithoutScan(pid_t pid) const override;

 private:
  template <typename T>
  Expected<T> field(pid_t pid, std::optional<T> Process::*member) const;

  struct Entry {
    Process process;
    std::uint64_t identity = 0;
  };

  mutable std::mutex mu_;
  std::map<pid_t, Entry> processes_;
  std::uint64_t nextIdentity_ = 1;
};

}  // namespace gp
