#pragma once
// The usage probe: asks Claude Code's command line for the subscription
// quota in the background and keeps its answer in "usage.json" in the data
// directory, which load() reads.
//
// A probe starts only when the setting allows it and both the snapshot's
// modification time and this object's last attempt are at least the caller's
// minimum age old. The snapshot's time is set to now at every attempt, so the
// throttle also holds across restarts; the last attempt keeps it while the
// snapshot is missing (its time cannot be set) or the script keeps failing.
// Only one probe runs at a time; each run writes its own temporary file,
// which is removed when the run ends. A run that outlives the time-out is
// stopped with its whole process group. Main thread only.
#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/core/model/UsageSnapshot.h"
#include "platform/foundation/LoopHandle.h"
#include "platform/foundation/WeakPtr.h"

namespace gp {

class MainLoop;
class MediaClock;
class ProbeLauncher;
class WallClock;

class UsageProbe {
 public:
  // The ages callers pass: the publish step of a refresh while a window shows,
  // and opening the popover or the main window.
  static constexpr double kPublishMinAge = 75;
  static constexpr double kWindowOpenMinAge = 60;

  struct Options {
    std::string home;     // the user's home folder
    std::string dataDir;  // holds "usage.json"
    // Where to look for `claude`, in order; empty means the usual three
    // (~/.local/bin, /opt/homebrew/bin, /usr/local/bin).
    std::vector<std::string> claudeCandidates;
    std::string script;        // empty means ~/.claude/hooks/glimmerpod-usage.py
    double timeout = 120;      // seconds a run may take before it is stopped
    double pollInterval = 0.5; // how often a running probe is checked for its end
  };

  enum class Outcome {
    Started,
    Disabled,     // the setting is off
    TooRecent,    // the snapshot or the last attempt is younger than the minimum age
    InFlight,     // a probe is still running
    NoClaude,     // no candidate is an executable file
    NoScript,     // the usage script is not a readable file
    NoDataFolder, // the data folder is a link or someone else's: the probe writes there
    LaunchFailed,
  };

  // `enabled` reads the setting afresh at each request. The loop, clocks and
  // launcher must outlive the probe.
  UsageProbe(Options options, MainLoop& loop, const WallClock& wall, const MediaClock& media,
             ProbeLauncher& launcher, std::function<bool()> enabled);
  ~UsageProbe();
  UsageProbe(const UsageProbe&) = delete;
  UsageProbe& operator=(const UsageProbe&) = delete;

  // Starts a probe when allowed.
  Outcome request(double minAge);
  // The snapshot on disk, read afresh.
  std::optional<UsageSnapshot> load() const;

  bool inFlight() const { return flight_ != nullptr; }
  // The temporary file of the running probe ("" when none runs).
  std::string runningTemporary() const;
  const std::string& snapshotPath() const { return snapshot_; }
  const std::string& scriptPath() const { return script_; }
  const std::vector<std::string>& claudeCandidates() const { return candidates_; }
  // The first candidate that is an executable file.
  std::optional<std::string> findClaude() const;

 private:
  struct Flight {
    pid_t pid = -1;
    std::uint64_t run = 0;
    std::string temporary;
    LoopHandle poller;
  };

  Outcome start();
  void schedulePoll(std::uint64_t run);
  void scheduleTimeout(std::uint64_t run);
  void finish(std::uint64_t run);

  Options options_;
  MainLoop& loop_;
  const WallClock& wall_;
  const MediaClock& media_;
  ProbeLauncher& launcher_;
  std::function<bool()> enabled_;
  std::string snapshot_;
  std::string script_;
  std::vector<std::string> candidates_;

  std::optional<double> lastAttempt_;  // media time
  std::unique_ptr<Flight> flight_;
  std::uint64_t runs_ = 0;
  // Callbacks scheduled on the loop or handed to the launcher hold this
  // weakly, so they do nothing once the probe is gone. Last: dies first.
  WeakPtrFactory<UsageProbe> weak_{this};
};

}  // namespace gp
