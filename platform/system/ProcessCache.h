#pragma once
// A process table that remembers what it read from another one, so that
// scanning a machine with a thousand processes costs a listing and a few
// reads instead of several reads per process.
//
// update() lists the processes again and reads the status (ProcessInfo) only
// of those that may have changed:
//  - processes not seen before, or whose listing token changed (a reused id);
//  - processes that started moments ago (a fork not yet followed by its exec);
//  - processes whose parent went away (they now have another parent);
//  - the processes the caller names (`readAgain`), by default every process
//    on a terminal: that is where a shell execs another program or a program
//    renames itself, and the caller knows where something just happened;
//  - every other process in turn, once per `recheckCycle` turns (updates and
//    refreshKnown() calls alike), so that an exec nobody announced is seen as
//    well, if later, however seldom the table is listed.
// The status of a process on a terminal is held open where the source allows
// (ProcessTable::openStatus), so looking at it again costs one read. A process
// whose start time, command name and fork mark (ProcessInfo::forkedWithoutExec)
// are unchanged is the same program and keeps its arguments, executable and
// current folder; any other is read afresh when they are next asked for (a
// fork's child that execs a program of the same name drops the mark). The current folder is also read again
// whenever the process's status is; the environment always comes from the
// source.
//
// refreshKnown() does without the listing: it reads again only known
// processes the caller names and those due in turn, for a scan that knows
// what changed since the last update (see there).
//
// Between updates every answer describes the processes as of the last update;
// an id the last update did not list is asked of the source. Safe from any
// thread (one lock); update() is meant for one thread at a time.
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/system/ProcessTable.h"

namespace gp {

class WallClock;

class ProcessCache final : public ProcessTable {
 public:
  struct Options {
    int recheckCycle = 240;       // turns; 240 timer refreshes are ten minutes
    double youngSeconds = 2;      // a process this young is read at every update
    std::size_t maxHeldOpen = 128;  // status files held open at most
  };
  // Reads done through the source so far, for tests and benchmarks.
  struct Counts {
    std::int64_t statusReads = 0;  // through the source or a held-open status
    std::int64_t heldReads = 0;    // of those, through a held-open status
    std::int64_t argumentReads = 0;
    std::int64_t executableReads = 0;
    std::int64_t folderReads = 0;
    std::int64_t listings = 0;  // update() calls, each listing the table
  };

  // Both must outlive the cache.
  ProcessCache(const ProcessTable& source, const WallClock& clock) : ProcessCache(source, clock, Options{}) {}
  ProcessCache(const ProcessTable& source, const WallClock& clock, Options options);

  using Selector = std::function<bool(const ProcessInfo&)>;
  static bool onAnyTerminal(const ProcessInfo& info) { return info.hasTerminal(); }
  void update(const Selector& readAgain = onAnyTerminal);
  // Brings only some known processes up to date, without listing the table:
  // reads again those `readAgain` picks and those due in turn (see above),
  // then makes sure each of `watched` has exactly the children the cache
  // knows for it (none new, none gone). False when that cannot be made sure
  // (no update yet, one of them went away or its id names another process
  // now, children differ or the source cannot tell them without looking at
  // every process): the caller then calls update(). A process started since
  // the last update is seen only by a later update().
  bool refreshKnown(const Selector& readAgain, const std::vector<pid_t>& watched);
  // When the last update() listed the table (the clock's time); 0 before.
  double listedAt() const;
  Counts counts() const;

  std::vector<pid_t> allPids() const override;
  std::vector<ListedProcess> listProcesses() const override;
  Expected<ProcessInfo> info(pid_t pid) const override;
  Expected<std::vector<std::string>> arguments(pid_t pid) const override;
  Expected<std::string> executablePath(pid_t pid) const override;
  Expected<std::string> currentDirectory(pid_t pid) const override;
  Expected<std::vector<std::string>> environment(pid_t pid) const override;
  std::vector<pid_t> children(pid_t pid) const override;

 private:
  struct Entry {
    pid_t pid = 0;
    std::uint64_t identity = 0;
    ProcessInfo info;
    std::optional<std::vector<std::string>> arguments;
    std::optional<std::string> executable;
    std::optional<std::string> folder;  // until the status is read again
    std::unique_ptr<ProcessStatusReader> held;  // while on a terminal
  };
  // Reads one listed process anew; nullopt when it is gone.
  std::optional<Entry> read(const ListedProcess& listed, Entry* known);
  // Whether the turn's share of the cycle includes `e`. Under the lock.
  bool dueInTurn(const Entry& e) const;
  bool needsReading(const Entry& old, const ListedProcess& now,
                    const std::vector<ListedProcess>& listing, double clockNow, const Selector& readAgain) const;
  // The entry of `pid`, or null. Under the lock.
  Entry* find(pid_t pid) const;
  // The kept value of `slot`, else a read through the source (counted in
  // `counter`) that is kept when it succeeds for a listed process.
  Expected<std::string> keptText(pid_t pid, std::optional<std::string> Entry::*slot,
                                 std::int64_t Counts::*counter,
                                 Expected<std::string> (ProcessTable::*read)(pid_t) const) const;

  const ProcessTable& source_;
  const WallClock& clock_;
  Options options_;
  mutable std::mutex mutex_;
  mutable std::vector<Entry> entries_;  // ascending pid; the lazy fields fill in on demand
  std::uint64_t updates_ = 0;
  std::uint64_t turns_ = 0;  // updates and refreshKnown() calls
  double listedAt_ = 0;
  std::size_t held_ = 0;  // entries with a held-open status
  mutable Counts counts_;
};

}  // namespace gp
