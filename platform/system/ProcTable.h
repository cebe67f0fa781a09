#pragma once
// The process table read from the Linux /proc file system.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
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
    // Where the boot lies on the wall clock as of now (the wall clock minus
    // the time since boot). Empty: the live clocks for the system's /proc,
    // else the "btime" line of <procRoot>/stat, read once.
    std::function<std::optional<double>()> bootMoment;
  };

  // A move of the boot moment larger than this is the wall clock being set
  // (stepped); smaller ones (slewing, rounding) keep the start times given
  // so far, which also name processes.
  static constexpr double kClockStepSeconds = 0.5;

  ProcTable() : ProcTable(Options{}) {}
  explicit ProcTable(Options options);

  std::vector<pid_t> allPids() const override;
  // The tokens are the inode numbers of the /proc/<pid> folders: the kernel
  // keeps one for a process's whole life and gives a new process a new one.
  // Listing /proc costs the kernel a lookup per process (about half a
  // millisecond with a thousand), so the last listing is given again while
  // the system's task count and last given id (/proc/loadavg) are unchanged:
  // no task was made (that takes an id) and none went away since.
  std::vector<ListedProcess> listProcesses() const override;
  Expected<ProcessInfo> info(pid_t pid) const override;
  Expected<std::vector<std::string>> arguments(pid_t pid) const override;
  Expected<std::string> executablePath(pid_t pid) const override;
  Expected<std::string> currentDirectory(pid_t pid) const override;
  Expected<std::vector<std::string>> environment(pid_t pid) const override;
  std::vector<pid_t> children(pid_t pid) const override;
  // From the kernel's per-thread children lists, where it keeps them.
  std::optional<std::vector<pid_t>> childrenWithoutScan(pid_t pid) const override;
  // Holds /proc/<pid>/stat open.
  std::unique_ptr<ProcessStatusReader> openStatus(pid_t pid) const override;

  // The process's status from the text of its status file.
  Expected<ProcessInfo> infoFromStat(std::string_view text, pid_t pid) const;

 private:
  std::string pidPath(pid_t pid, const char* leaf) const;
  std::optional<std::vector<pid_t>> childrenFromTasks(pid_t pid) const;
  std::optional<double> bootTime() const;
  // The task count and last id given, as one number; nullopt where /proc is
  // not the one of this process's own id space or cannot tell.
  std::optional<std::uint64_t> taskSignature() const;
  std::vector<ListedProcess> readListing() const;

  Options options_;
  TerminalNames terminals_;
  // The "btime" fallback, read once.
  std::optional<double> statBootTime() const;
  mutable std::once_flag bootOnce_;
  mutable std::optional<double> statBootTime_;
  mutable std::mutex bootLock_;
  mutable std::optional<double> bootTime_;  // guarded by bootLock_
  static constexpr int kUnknownChildLists = 0, kHasChildLists = 1, kNoChildLists = 2;
  mutable std::atomic<int> childLists_{kUnknownChildLists};
  mutable std::mutex listingLock_;
  mutable std::once_flag signatureOnce_;
  mutable bool signatureUsable_ = false;
  mutable std::optional<std::uint64_t> listingSignature_;
  mutable std::vector<ListedProcess> listing_;
};

}  // namespace gp
