/*
 * Answers questions about a terminal from the process table and window list passed in, keeping no
 * state. processesOn puts the session leader in front, and environmentValue searches such a list
 * in its order. hostWindow and programAbove climb from one pid through its parents until a
 * window's owner or a command name matches.
 */
#include "platform/system/TerminalHost.h"

#include <algorithm>

#include "platform/system/ProcessTable.h"

namespace gp::terminalhost {

std::vector<pid_t> processesOn(const ProcessTable& table, std::string_view name) {
  std::vector<pid_t> out;
  pid_t leader = 0;
  for (pid_t pid : table.allPids()) {
    auto info = table.info(pid);
    if (!info || info->terminalName != name) continue;
    // A session leader's session id is its own pid. With no leader found, the front is simply the
    // first pid listed.
    if (info->session == pid && leader == 0) {
      leader = pid;
      continue;
    }
    out.push_back(pid);
  }
  if (leader) out.insert(out.begin(), leader);
  return out;
}

std::optional<std::string> environmentValue(const ProcessTable& table, const std::vector<pid_t>& pids,
                                            std::string_view name) {
  for (pid_t pid : pids) {
    auto env = table.environment(pid);
    if (!env) continue;
    for (const std::string& entry : *env) {
      // The '=' test keeps TMUX from matching "TMUX_PANE=%3"; an entry "TMUX=" yields an empty
      // string and ends the search.
      if (entry.size() > name.size() && entry.compare(0, name.size(), name) == 0 && entry[name.size()] == '=')
        return entry.substr(name.size() + 1);
    }
  }
  return std::nullopt;
}

std::optional<TerminalHostWindow> hostWindow(const ProcessTable& table, const std::vector<WindowInfo>& windows,
                                             pid_t start) {
  pid_t pid = start;
  for (int step = 0; step <= kMaxParentSteps && pid > 1; ++step) {
    const WindowInfo* front = nullptr;
    for (const WindowInfo& w : windows) {
      if (w.ownerPid != pid) continue;
      // The first window found stands until one on layer 0 replaces it: layers 3, 0, 0 give the
      // second.
      if (!front || (front->layer != 0 && w.layer == 0)) front = &w;
      if (front->layer == 0) break;
    }
    if (front) {
      auto info = table.info(pid);
      return TerminalHostWindow{pid, info ? info->command : std::string(), *front};
    }
    auto parent = table.parentPid(pid);
    if (!parent) return std::nullopt;
    pid = *parent;
  }
  return std::nullopt;
}

std::optional<TerminalProgram> programAbove(const ProcessTable& table, pid_t start,
                                            const std::function<bool(const std::string&)>& wanted) {
  pid_t pid = start;
  for (int step = 0; step <= kMaxParentSteps && pid > 1; ++step) {
    if (auto info = table.info(pid); info && wanted(info->command)) return TerminalProgram{pid, info->command};
    auto parent = table.parentPid(pid);
    if (!parent) return std::nullopt;
    pid = *parent;
  }
  return std::nullopt;
}

}  // namespace gp::terminalhost
