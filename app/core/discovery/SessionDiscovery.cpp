#include "app/core/discovery/SessionDiscovery.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <unordered_map>

#include "app/core/desktop/DesktopFolders.h"
#include "app/core/desktop/DesktopRowSource.h"
#include "app/core/model/ModelLabel.h"
#include "app/core/discovery/ContextWindow.h"
#include "app/core/discovery/SessionUsage.h"
#include "app/core/discovery/StatusPrecedence.h"
#include "app/usage/Tok.h"
#include "app/settings/AppSettings.h"
#include "app/usage/EventsLog.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Files.h"

namespace gp {
struct SessionDiscovery::ScanTables {
  std::map<std::string, std::int64_t> cwdCount;
  std::map<std::int32_t, std::int64_t> seqByShellPid;
  ProjectStats::TokenMap tokensByCwd;
  ProjectStats::ModelMap modelKeyByCwd;
  ProjectStats::LimitMap ctxLimitByCwd;
  std::string modelSetting;  // the user's settings' pick of a model
  double now = 0;
};

SessionDiscovery::SessionDiscovery(const ProcessTable& processes, const WallClock& clock,
                                   const AppSettings& settings, EventsLog& events,
                                   DiscoveryPaths paths, Options options)
    : clock_(clock),
      settings_(settings),
      events_(events),
      paths_(std::move(paths)),
      options_(std::move(options)),
      processes_(processes, clock),
      inspector_(processes_, clock),
      hosts_(processes_, options_.hosts, options_.maxHostSteps),
      files_({{paths_.dataDir, files::Links::refuse, true}, {paths_.sessionsDir, files::Links::follow, false}},
             options_.makeFileEvents ? options_.makeFileEvents() : nullptr),
      transcripts_(paths_.dataDir, &files_),
      hooks_(paths_.dataDir, transcripts_, &files_),
      modelSetting_(paths_.claudeSettings),
      projects_(paths_.claudeJson),
      cli_(paths_.sessionsDir, &files_) {}

bool SessionDiscovery::isInteractiveClaude(const std::vector<std::string>& args) {
  if (args.empty() || files::baseName(args.front()) != "claude") return false;
  for (const std::string& a : args) {
    if (a == "daemon" || a == "--bg-pty-host" || a == "--bg-spare" || a == "--output-format" ||
        a == "--input-format" || a == "-p" || a == "--print" || a.rfind("--type=", 0) == 0) {
      return false;
    }
  }
  return true;
}

std::set<std::string> SessionDiscovery::changedTerminals() const {
  std::set<std::string> ttys;
  for (const std::string& path : files_.changedPaths()) {
    std::string tty = HookFiles::terminalOfFile(files::baseName(path));
    if (!tty.empty()) ttys.insert(std::move(tty));
  }
  return ttys;
}

namespace {
ProcessCache::Selector onTerminals(std::set<std::string> ttys) {
  return [ttys = std::move(ttys)](const ProcessInfo& info) {
    return info.hasTerminal() && ttys.count(info.terminalName) > 0;
  };
}
}  // namespace

ProcessCache::Selector SessionDiscovery::terminalsToReadAgain() const {
  // A hook ran for the terminals whose files changed, perhaps for a session
  // that just started there (a shell that exec'd claude keeps its id): their
  // processes are read again. Changes that cannot be told apart mean every
  // terminal; no change, none.
  switch (files_.changes()) {
    case WatchedFiles::Changes::none:
      return {};
    case WatchedFiles::Changes::unknown:
      return ProcessCache::onAnyTerminal;
    case WatchedFiles::Changes::some:
      break;
  }
  std::set<std::string> ttys = changedTerminals();
  if (ttys.empty()) return {};
  return onTerminals(std::move(ttys));
}

bool SessionDiscovery::sessionFilesAnnounceANewSession() const {
  // Claude Code keeps "<pid>.json" in its sessions folder while a session
  // runs: a file of a program the last scan did not find as a session may be
  // a session that just started, also where no status hook runs.
  for (const std::string& path : files_.unreportedPaths()) {
    const std::string_view name = files::baseName(path);
    constexpr std::string_view kSuffix = ".json";
    if (name.size() <= kSuffix.size() || !name.ends_with(kSuffix)) return true;
    const std::string_view digits(name.data(), name.size() - kSuffix.size());
    pid_t pid = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), pid);
    if (error != std::errc() || end != digits.data() + digits.size() || pid <= 0) return true;
    if (!std::binary_search(sessionPids_.begin(), sessionPids_.end(), pid)) return true;
  }
  return false;
}

bool SessionDiscovery::readChangedSessionsOnly() {
  // Between two listings the known sessions are followed on their own. A
  // scan after hook writes for sessions the last scan found, or after no
  // change at all, reads again those sessions (and the terminals the writes
  // name) and makes sure each is the same program with the same children
  // (its tool shells count in its status), without listing the table.
  // Anything else lists it: a hook write for a terminal with no session yet
  // (perhaps one that just started), Claude Code's session file for an
  // unknown program, a session gone or re-executed, a new or ended child,
  // changes that cannot be told apart, and any scan once the last listing is
  // kMaxSecondsUnlisted old, which catches a session that announced nothing.
  if (files_.changes() == WatchedFiles::Changes::unknown) return false;
  const double sinceListed = clock_.now() - processes_.listedAt();
  if (sinceListed < 0 || sinceListed >= kMaxSecondsUnlisted) return false;
  if (sessionFilesAnnounceANewSession()) return false;
  std::set<std::string> ttys = changedTerminals();
  for (const std::string& tty : ttys) {
    if (!sessionsByTerminal_.count(tty)) return false;
  }
  auto readAgain = [this, ttys = std::move(ttys)](const ProcessInfo& info) {
    return std::binary_search(sessionPids_.begin(), sessionPids_.end(), info.pid) ||
           (info.hasTerminal() && ttys.count(info.terminalName) > 0);
  };
  if (!processes_.refreshKnown(readAgain, sessionPids_)) return false;
  return std::all_of(sessionPids_.begin(), sessionPids_.end(),
                     [this](pid_t pid) { return isSessionPid(pid); });
}

bool SessionDiscovery::isInteractiveClaudePid(pid_t pid) const {
  auto info = processes_.info(pid);
  if (!info || info->forkedWithoutExec) return false;
  auto it = std::lower_bound(verdicts_.begin(), verdicts_.end(), pid,
                             [](const Verdict& v, pid_t p) { return v.pid < p; });
  if (it != verdicts_.end() && it->pid == pid && it->startTime == info->startTime &&
      it->command == info->command) {
    return it->claude;
  }
  std::vector<std::string> args = inspector_.processArgs(pid);
  // No arguments: a kernel thread, a zombie, or a program in the middle of an
  // exec. Only a verdict on real arguments is kept.
  if (args.empty()) return false;
  Verdict v{pid, info->startTime, std::move(info->command), isInteractiveClaude(args)};
  if (it != verdicts_.end() && it->pid == pid) {
    *it = std::move(v);
    return it->claude;
  }
  return verdicts_.insert(it, std::move(v))->claude;
}

bool SessionDiscovery::isSessionPid(pid_t pid) const {
  if (!isInteractiveClaudePid(pid)) return false;
  // The client runs its hook and tool commands as its own children; between
  // fork and exec such a child still carries the client's name and arguments,
  // and a command may itself run the client. None is a session of its own.
  pid_t current = pid;
  for (int step = 0; step < kMaxAncestors; ++step) {
    auto parent = processes_.parentPid(current);
    if (!parent || *parent <= 1 || *parent == current) return true;
    if (isInteractiveClaudePid(*parent)) return false;
    current = *parent;
  }
  return true;
}

std::optional<EditorHost> SessionDiscovery::editorHostOf(pid_t pid) const {
  // A process's environment is the one it was started with: read once per
  // program (the start time tells a reused pid apart).
  const auto info = processes_.info(pid);
  const double started = info ? info->startTime : 0;
  if (auto it = editorHosts_.find(pid); it != editorHosts_.end() && it->second.startTime == started)
    return it->second.host;
  std::optional<EditorHost> host = hosts_.editorHost(pid);
  editorHosts_[pid] = {started, host};
  return host;
}

std::optional<std::string> SessionDiscovery::modelChoiceOf(pid_t pid) {
  const auto info = processes_.info(pid);
  const double started = info ? info->startTime : 0;
  if (auto it = modelChoices_.find(pid); it != modelChoices_.end() && it->second.startTime == started)
    return it->second.model;
  std::optional<std::string> model =
      processModelChoice(inspector_.processArgs(pid), processes_.environment(pid).valueOr({}));
  modelChoices_[pid] = {started, model};
  return model;
}

std::vector<LiveSession> SessionDiscovery::discoverSessions(const std::set<std::string>& hidden) const {
  std::vector<LiveSession> out;
  const std::vector<std::int32_t> pids = inspector_.allPIDs();
  // Forget the programs that are gone.
  std::erase_if(verdicts_, [&](const Verdict& v) { return !std::binary_search(pids.begin(), pids.end(), v.pid); });
  std::erase_if(editorHosts_, [&](const auto& e) { return !std::binary_search(pids.begin(), pids.end(), e.first); });
  for (std::int32_t pid : pids) {
    if (stopped()) break;
    if (!isSessionPid(pid)) continue;
    auto cwd = inspector_.processCWD(pid);
    if (!cwd || cwd->empty() || hidden.count(*cwd)) continue;
    LiveSession s;
    s.cwd = std::move(*cwd);
    s.claudePid = pid;
    if (auto bsd = inspector_.processBSDInfo(pid)) {
      s.shellPid = bsd->ppid;
      s.tty = std::move(bsd->tty);
    }
    // The editor's own word first: its terminal's environment (or
    // code-server above it) holds however the editor was installed or
    // started, where a terminal that started it may be the highest known
    // application above the session.
    if (auto host = editorHostOf(pid)) {
      s.editor = host->editor;
      s.editorInBrowser = host->inBrowser;
      out.push_back(std::move(s));
      continue;
    }
    std::optional<EditorApp> editor;
    if (auto id = hosts_.hostAppDesktopId(pid)) {
      s.terminalApp = terminalAppFromRawValue(*id);
      editor = editorAppFromRawValue(*id);
    }
    s.editor = editor.value_or(EditorApp::vscode);
    // Neither a known terminal nor a known editor above it (over ssh, an
    // unlisted terminal, a chain too long to follow): a terminal's session,
    // never an editor's. Its jump raises the window that shows its terminal,
    // where one does; no editor is opened for it.
    if (!s.terminalApp && !editor) s.terminalApp = TerminalApp::terminal;
    out.push_back(std::move(s));
  }
  return out;
}

std::vector<SessionRow> SessionDiscovery::fetchRows() {
  files_.beginScan();
  if (!launchStates_) launchStates_ = LaunchStateFiles::list(paths_.dataDir, options_.launchTime);
  if (!readChangedSessionsOnly()) processes_.update(terminalsToReadAgain());
  const std::set<std::string> hidden = settings_.hiddenCwds();
  std::vector<LiveSession> live = discoverSessions(hidden);
  sessionsByTerminal_.clear();
  sessionPids_.clear();
  for (const LiveSession& s : live) {
    if (!s.tty.empty()) sessionsByTerminal_[s.tty].push_back(s.claudePid);
    sessionPids_.push_back(s.claudePid);
  }
  std::sort(sessionPids_.begin(), sessionPids_.end());
  std::erase_if(modelChoices_, [&](const auto& e) {
    return !std::binary_search(sessionPids_.begin(), sessionPids_.end(), e.first);
  });

  ScanTables t;
  std::vector<std::int32_t> shellPids;
  for (const LiveSession& s : live) {
    ++t.cwdCount[s.cwd];
    shellPids.push_back(s.shellPid);
  }
  std::sort(shellPids.begin(), shellPids.end());
  for (std::size_t i = 0; i < shellPids.size(); ++i) {
    t.seqByShellPid[shellPids[i]] = static_cast<std::int64_t>(i + 1);
  }

  if (stopped()) return {};
  // Only the live terminals' events since their sessions began matter; an
  // empty name keys nothing.
  TerminalEvents::Live liveTerminals;
  for (const LiveSession& s : live) {
    if (s.tty.empty()) continue;
    const double start = std::floor(inspector_.processStartEpoch(s.claudePid).value_or(0));
    auto [it, fresh] = liveTerminals.try_emplace(s.tty, start);
    if (!fresh) it->second = std::min(it->second, start);
  }
  terminalEvents_.update(events_, paths_.eventsLog, liveTerminals);
  if (stopped()) return {};

  t.tokensByCwd = projects_.loadTokensByCwd();
  t.modelKeyByCwd = projects_.loadModelKeyByCwd();
  t.ctxLimitByCwd = ProjectStats::ctxLimits(t.modelKeyByCwd);
  t.modelSetting = modelSetting_.model();
  t.now = clock_.now();

  std::vector<SessionRow> rows;
  rows.reserve(live.size());
  for (const LiveSession& s : live) {
    if (stopped()) return rows;
    rows.push_back(buildRow(s, t));
  }

  if (options_.desktop && !stopped() &&
      !(hidden.count(std::string(desktopCwd)) && hidden.count(std::string(desktopDesignCwd)))) {
    for (SessionRow& row : options_.desktop->desktopRows()) {
      if (!hidden.count(row.cwd)) rows.push_back(std::move(row));
    }
  }
  return rows;
}

SessionRow SessionDiscovery::buildRow(const LiveSession& s, const ScanTables& t) {
  SessionRow row;
  row.folder = lastPathComponent(s.cwd);
  row.cwd = s.cwd;
  row.shellPid = s.shellPid;
  row.tty = s.tty;
  auto seq = t.seqByShellPid.find(s.shellPid);
  row.seq = seq == t.seqByShellPid.end() ? 0 : seq->second;
  auto count = t.cwdCount.find(s.cwd);
  row.title = count != t.cwdCount.end() && count->second >= 2
                  ? row.folder + " · " + row.seqLabel()
                  : row.folder;
  row.terminalApp = s.terminalApp;
  row.editor = s.editor;
  row.editorInBrowser = s.editorInBrowser;

  StatusInputs in;
  in.hookStatus = hooks_.sessionStatus(s.tty);
  in.stateMTime = hooks_.stateMTime(s.tty);
  in.stateBeforeLaunch = launchStates_ && launchStates_->predatesLaunch(s.tty, in.stateMTime);
  in.cli = cli_.daemonSessionStatus(s.claudePid);
  StatusDecision status = decideStatus(in, [&](double since) {
    return inspector_.runningToolShells(s.claudePid, since);
  });
  row.status = status.status;
  row.bgShells = status.bgShells;
  row.bgShellsSince = status.bgShellsSince;

  const double boundary =
      std::max(inspector_.processStartEpoch(s.claudePid).value_or(0), hooks_.clearBoundary(s.tty));
  const bool inFlight = row.status == SessionStatus::working || row.status == SessionStatus::needs;
  // The log keeps whole seconds: the window opens at the start of the
  // boundary's second (sessionUsage applies the same bound).
  SessionUsageResult usage =
      sessionUsage(terminalEvents_.eventsSince(s.tty, std::floor(boundary)), boundary, inFlight, t.now);
  row.workSec = usage.workSec;
  row.taskTitle = hooks_.sessionTitle(s.tty);
  // A resumed session shows what it spent before this process too.
  const std::int64_t tokens = Tok::addSaturating(usage.tokens, hooks_.carriedTokens(s.tty));
  if (tokens > 0) {
    row.tokens = tokens;
    row.tokensExact = true;
  } else {
    auto total = t.tokensByCwd.find(s.cwd);
    row.tokens = total == t.tokensByCwd.end() ? 0 : total->second;
  }

  std::optional<LiveInfo> info = transcripts_.liveInfo(s.tty);
  row.ctxTokens = info && info->ctxTokens > 0 ? info->ctxTokens : hooks_.contextTokens(s.tty);

  // The model that answered this session last; else its project's.
  std::string answered;
  if (info && info->model) {
    answered = *info->model;
  } else if (const std::string* m = terminalEvents_.lastDoneModel(s.tty)) {
    answered = *m;
  }
  row.model = modelLabel(answered.empty() ? ProjectStats::modelKey(s.cwd, t.modelKeyByCwd) : answered);
  // Where the client does not say how large the window is, this session's
  // own models decide: the one that answered, the one asked for, the one it
  // started with, the one the user picked. Only then its project's.
  const std::optional<std::string> picked = modelChoiceOf(s.claudePid);
  const std::string requested = info && info->requestedModel ? *info->requestedModel : std::string();
  row.ctxLimit = sessionContextLimit(hooks_.contextWindow(s.tty),
                                     {answered, requested, hooks_.startModel(s.tty), picked.value_or(t.modelSetting)},
                                     ProjectStats::ctxLimit(s.cwd, t.ctxLimitByCwd));

  if (row.status == SessionStatus::working) row.step = hooks_.sessionStep(s.tty);
  row.agents = hooks_.backgroundAgents(s.tty, row.ctxLimit);
  row.bgAgents = hooks_.backgroundAgentCount(s.tty, static_cast<std::int64_t>(row.agents.size()));
  return row;
}

}  // namespace gp
