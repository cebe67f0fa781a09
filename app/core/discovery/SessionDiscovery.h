#pragma once
// Session discovery: one row for every Claude Code session (an interactive
// client process that no other one started), then the rows of the desktop
// app's windows. fetchRows() combines the process table, the hook files,
// Claude Code's session file, the tool shells, the events log, ~/.claude.json,
// the user's settings of Claude Code and the transcript, and decides each
// session's status. It runs on the scan queue, one call at a time; the caches
// it owns (processes, transcripts, ~/.claude.json) are touched only there.
// Nothing fails: each unreadable source gives its empty value and the scan
// goes on.
//
// The process table is read through a ProcessCache that fetchRows() brings up
// to date first, so a scan re-reads only the processes that may have changed,
// and the argument test of a process is remembered for as long as its start
// time and command name stay the same; a scan that follows only hook writes
// for sessions it already knows, or no change at all, does not even list the
// table (see readChangedSessionsOnly and kMaxSecondsUnlisted). The hook
// files and Claude Code's session files are read through a WatchedFiles over
// a private change stream (when the options give one), so a scan reads only
// the files that changed, and the live terminals' events through a
// TerminalEvents, so a scan looks only at the events appended since the last
// one.
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/core/discovery/CliSessionFile.h"
#include "app/core/discovery/DiscoveryPaths.h"
#include "app/core/discovery/HookFiles.h"
#include "app/core/discovery/HostAppResolver.h"
#include "app/core/discovery/LaunchStateFiles.h"
#include "app/core/discovery/LiveSession.h"
#include "app/core/discovery/ModelChoice.h"
#include "app/core/discovery/ProcessInspector.h"
#include "app/core/discovery/ProjectStats.h"
#include "app/core/model/SessionRow.h"
#include "app/core/discovery/TerminalEvents.h"
#include "app/core/discovery/TranscriptReader.h"
#include "app/core/discovery/WatchedFiles.h"
#include "platform/system/ProcessCache.h"

namespace gp {

class AppSettings;
class DesktopRowSource;
class EventsLog;
class ProcessTable;
class WallClock;

class SessionDiscovery {
 public:
  // A scan lists the process table again at the latest this long after the
  // last listing, however it was asked for. In between, what could change
  // the rows announces itself: a hook write or Claude Code's session file for
  // a session not yet known, the end or replacement of a known session's
  // process, a tool shell of a session started or ended. This period bounds
  // how late a session that announces nothing at all shows.
  static constexpr double kMaxSecondsUnlisted = 30;

  struct Options {
    // When this run began: a "done" state file that the first scan finds
    // unchanged and written before then reads "idle" (LaunchStateFiles).
    double launchTime = 0;
    HostAppRegistry hosts = HostAppRegistry::linuxDefaults();
    int maxHostSteps = HostAppResolver::kMaxSteps;
    DesktopRowSource* desktop = nullptr;  // none: no desktop rows
    // A change stream of discovery's own over the data and sessions folders;
    // none (or a stream that cannot be made): every scan reads every file.
    std::function<std::unique_ptr<FileEvents>()> makeFileEvents;
    // When set, a scan gives up (with the rows built so far) once it reads true.
    const std::atomic<bool>* stop = nullptr;
  };

  // Every reference must outlive the discovery. `settings` gives the hidden
  // folders (read once per scan); `events` is the shared events-log reader.
  SessionDiscovery(const ProcessTable& processes, const WallClock& clock,
                   const AppSettings& settings, EventsLog& events, DiscoveryPaths paths,
                   Options options);

  std::vector<SessionRow> fetchRows();
  // The live interactive sessions outside the hidden folders, in process-table
  // order, as of the process cache's last update.
  std::vector<LiveSession> discoverSessions(const std::set<std::string>& hidden) const;

  // The argument test: the program's last path component is "claude" and no
  // argument marks a background or non-interactive run.
  static bool isInteractiveClaude(const std::vector<std::string>& args);
  // How far up its ancestry a process is followed when looking for a session
  // that started it.
  static constexpr int kMaxAncestors = 32;

  const DiscoveryPaths& paths() const { return paths_; }
  TranscriptReader& transcripts() { return transcripts_; }
  const ProcessInspector& inspector() const { return inspector_; }
  const ProcessCache& processCache() const { return processes_; }
  const WatchedFiles& watchedFiles() const { return files_; }

 private:
  struct ScanTables;
  SessionRow buildRow(const LiveSession& s, const ScanTables& t);
  // The argument test of `pid`, remembered per program (start time and
  // command name). Keeps the verdicts of the pids listed, in ascending order.
  // A fork's child that has not exec'd yet fails it whatever its arguments:
  // they are still its parent's.
  bool isInteractiveClaudePid(pid_t pid) const;
  // A session: an interactive client process that no interactive client
  // process above it started (the client's tool and hook commands, and
  // whatever they start, are never sessions of their own).
  bool isSessionPid(pid_t pid) const;
  // The editor the session's environment or code-server above it names,
  // remembered per program.
  std::optional<EditorHost> editorHostOf(pid_t pid) const;
  // The model picked by the process's own argument or environment,
  // remembered per program.
  std::optional<std::string> modelChoiceOf(pid_t pid);
  ProcessCache::Selector terminalsToReadAgain() const;
  // The terminals named by the hook files that changed.
  std::set<std::string> changedTerminals() const;
  // Brings the process cache up to date for a scan after hook writes for
  // sessions already found, or after no change at all, without listing the
  // table; false when the scan must list it.
  bool readChangedSessionsOnly();
  // Whether Claude Code's sessions folder changed for a process the last
  // scan did not find as a session (or in a way that names none).
  bool sessionFilesAnnounceANewSession() const;
  bool stopped() const { return options_.stop && options_.stop->load(std::memory_order_relaxed); }

  // What the argument test said of one program.
  struct Verdict {
    pid_t pid = 0;
    double startTime = 0;
    std::string command;
    bool claude = false;
  };

  const WallClock& clock_;
  const AppSettings& settings_;
  EventsLog& events_;
  DiscoveryPaths paths_;
  Options options_;
  ProcessCache processes_;
  mutable std::vector<Verdict> verdicts_;  // ascending pid
  struct KnownHost {
    double startTime = 0;
    std::optional<EditorHost> host;
  };
  mutable std::map<pid_t, KnownHost> editorHosts_;
  struct KnownChoice {
    double startTime = 0;
    std::optional<std::string> model;
  };
  std::map<pid_t, KnownChoice> modelChoices_;
  ProcessInspector inspector_;
  HostAppResolver hosts_;
  WatchedFiles files_;
  TranscriptReader transcripts_;
  HookFiles hooks_;
  std::optional<LaunchStateFiles> launchStates_;  // listed by the first scan
  ModelSetting modelSetting_;
  ProjectStats projects_;
  CliSessionFile cli_;
  TerminalEvents terminalEvents_;
  // The session programs the last scan found, by terminal (hidden ones not).
  std::map<std::string, std::vector<pid_t>> sessionsByTerminal_;
  // Every session program the last scan found (hidden ones not), ascending.
  std::vector<pid_t> sessionPids_;
};

}  // namespace gp
