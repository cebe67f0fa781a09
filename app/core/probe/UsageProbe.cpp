#include "app/core/probe/UsageProbe.h"

#include <signal.h>
#include <unistd.h>

#include "app/core/discovery/FileValues.h"
#include "app/core/probe/ProbeLauncher.h"
#include "app/core/probe/UsageProbeCommand.h"
#include "app/core/probe/UsageSnapshotFile.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/MainLoop.h"

namespace gp {
namespace {

// After the time-out's kill, how long to wait for the reaper before the run
// is given up (its shell was reaped by someone else, say).
constexpr double kGiveUpAfterKill = 10;

bool isRegularWithAccess(const std::string& path, int mode) {
  auto info = files::stat(path);
  return info && info->kind == files::FileInfo::Kind::Regular && ::access(path.c_str(), mode) == 0;
}

}  // namespace

UsageProbe::UsageProbe(Options options, MainLoop& loop, const WallClock& wall,
                       const MediaClock& media, ProbeLauncher& launcher,
                       std::function<bool()> enabled)
    : options_(std::move(options)),
      loop_(loop),
      wall_(wall),
      media_(media),
      launcher_(launcher),
      enabled_(std::move(enabled)) {
  snapshot_ = files::joinPath(options_.dataDir, "usage.json");
  script_ = options_.script.empty()
                ? files::joinPath(options_.home, ".claude/hooks/glimmerpod-usage.py")
                : options_.script;
  candidates_ = options_.claudeCandidates;
  if (candidates_.empty()) {
    candidates_ = {files::joinPath(options_.home, ".local/bin/claude"),
                   "/opt/homebrew/bin/claude", "/usr/local/bin/claude"};
  }
}

UsageProbe::~UsageProbe() {
  // A run still going is left to finish on its own; its exit handler and the
  // timers find no probe and do nothing.
  if (flight_) flight_->poller.invalidate();
}

std::optional<UsageSnapshot> UsageProbe::load() const { return readUsageSnapshot(snapshot_); }

std::string UsageProbe::runningTemporary() const { return flight_ ? flight_->temporary : ""; }

std::optional<std::string> UsageProbe::findClaude() const {
  for (const std::string& candidate : candidates_) {
    if (isRegularWithAccess(candidate, X_OK)) return candidate;
  }
  return std::nullopt;
}

UsageProbe::Outcome UsageProbe::request(double minAge) {
  if (enabled_ && !enabled_()) return Outcome::Disabled;
  if (flight_) return Outcome::InFlight;

  const double now = wall_.now();
  if (now - filevalues::fileMTime(snapshot_) < minAge) return Outcome::TooRecent;
  const double mediaNow = media_.now();
  if (lastAttempt_ && mediaNow - *lastAttempt_ < minAge) return Outcome::TooRecent;

  if (!files::makePrivateDir(options_.dataDir)) return Outcome::NoDataFolder;
  lastAttempt_ = mediaNow;
  // Fails when there is no snapshot yet; the last attempt then keeps the pace.
  (void)files::setModificationTime(snapshot_, now, files::Links::refuse);
  return start();
}

UsageProbe::Outcome UsageProbe::start() {
  std::optional<std::string> claude = findClaude();
  if (!claude) return Outcome::NoClaude;
  if (!isRegularWithAccess(script_, R_OK)) return Outcome::NoScript;

  const std::uint64_t run = ++runs_;
  UsageProbeCommand command;
  command.dataDir = options_.dataDir;
  command.claude = *claude;
  command.script = script_;
  command.snapshot = snapshot_;
  // Named by this process and run, so two runs (or two apps) never share one.
  command.temporary =
      snapshot_ + ".tmp." + std::to_string(::getpid()) + "." + std::to_string(run);

  auto pid = launcher_.launch(command.argv(), weak_.bind([run](UsageProbe& probe, int) { probe.finish(run); }));
  if (!pid) return Outcome::LaunchFailed;

  flight_ = std::make_unique<Flight>();
  flight_->pid = *pid;
  flight_->run = run;
  flight_->temporary = command.temporary;
  schedulePoll(run);
  scheduleTimeout(run);
  return Outcome::Started;
}

void UsageProbe::schedulePoll(std::uint64_t run) {
  flight_->poller = loop_.addTimer(options_.pollInterval, true, weak_.bind([run](UsageProbe& probe) {
    if (probe.flight_ && probe.flight_->run == run) probe.launcher_.poll();
  }));
}

void UsageProbe::scheduleTimeout(std::uint64_t run) {
  loop_.after(options_.timeout, weak_.bind([run](UsageProbe& probe) {
    if (!probe.flight_ || probe.flight_->run != run) return;
    // A probe this late hangs: stop the shell, `claude` and the script at once.
    probe.launcher_.signalGroup(probe.flight_->pid, SIGKILL);
    probe.loop_.after(kGiveUpAfterKill, probe.weak_.bind([run](UsageProbe& p) { p.finish(run); }));
  }));
}

void UsageProbe::finish(std::uint64_t run) {
  if (!flight_ || flight_->run != run) return;
  flight_->poller.invalidate();
  // Gone after a successful rename; left behind by a stopped run.
  (void)files::remove(flight_->temporary);
  flight_.reset();
}

}  // namespace gp
