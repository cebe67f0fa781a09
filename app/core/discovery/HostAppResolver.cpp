/*
 * Climbs from a session's process through its parents to find the application that hosts it. Both
 * methods read the process table afresh and take at most maxSteps_ steps, but a broken climb means
 * no answer in hostAppDesktopId, while editorHost falls back on what the environment said.
 */
#include "app/core/discovery/HostAppResolver.h"

#include <vector>

#include "platform/system/ProcessTable.h"

namespace gp {

HostAppResolver::HostAppResolver(const ProcessTable& table, HostAppRegistry registry, int maxSteps)
    : table_(table), registry_(std::move(registry)), maxSteps_(maxSteps) {}

std::optional<std::string> HostAppResolver::hostAppDesktopId(std::int32_t claudePid) const {
  if (claudePid <= 0) return std::nullopt;
  std::vector<pid_t> ancestors;  // nearest first; the session process itself is not one
  pid_t current = claudePid;
  for (int step = 0; step < maxSteps_; ++step) {
    auto parent = table_.parentPid(current);
    if (!parent) return std::nullopt;
    if (*parent == 0 || *parent == 1) {
      // Searched from the outermost ancestor inwards: with code (300) above tmux (400) above the
      // session (500), code is the answer.
      for (auto it = ancestors.rbegin(); it != ancestors.rend(); ++it) {
        if (auto id = registry_.desktopIdOf(table_, *it)) return id;
      }
      return std::nullopt;
    }
    if (*parent == current) return std::nullopt;  // a damaged table must not loop
    current = *parent;
    ancestors.push_back(current);
  }
  return std::nullopt;
}

std::optional<EditorHost> HostAppResolver::editorHost(std::int32_t claudePid) const {
  if (claudePid <= 0) return std::nullopt;
  std::optional<EditorHost> named;
  if (auto env = table_.environment(claudePid)) named = editorFromEnvironment(*env);
  if (named && named->inBrowser) return named;
  pid_t current = claudePid;
  for (int step = 0; step < maxSteps_; ++step) {
    auto parent = table_.parentPid(current);
    if (!parent || *parent <= 1 || *parent == current) break;
    current = *parent;
    auto args = table_.arguments(current);
    // A code-server ancestor adds inBrowser but keeps an editor the environment has already named.
    if (args && isCodeServerCommand(*args)) return EditorHost{named ? named->editor : EditorApp::vscode, true};
  }
  return named;
}

}  // namespace gp
