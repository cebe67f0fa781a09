/*
 * Maps each window of a snapshot to one session row, in snapshot order; without a snapshot there
 * are no rows.
 */
#include "app/core/desktop/DesktopRows.h"

#include <map>
#include <string>

#include "app/core/desktop/DesktopAppWatcher.h"
#include "app/core/desktop/DesktopFolders.h"

namespace gp {

std::vector<SessionRow> DesktopRows::desktopRows() {
  auto snapshot = watcher_.desktopStatus();
  if (!snapshot) return {};
  return rowsFor(*snapshot);
}

std::vector<SessionRow> DesktopRows::rowsFor(const DesktopSnapshot& snapshot) {
  std::map<std::string, std::int64_t> counts;
  std::vector<SessionRow> rows;
  rows.reserve(snapshot.windows.size());
  for (const DesktopWindow& w : snapshot.windows) {
    const std::string cwd(w.isDesign ? desktopDesignCwd : desktopCwd);
    SessionRow row;
    row.title = cwd;
    row.folder = cwd;
    row.cwd = cwd;
    // Shared by all rows of a snapshot, so the window number below is what tells them apart.
    row.shellPid = static_cast<std::int32_t>(snapshot.pid);
    row.status = w.status;
    row.taskTitle = w.label;
    // A missing count starts at 0: app, design, app windows get 1, 1, 2.
    row.seq = ++counts[cwd];
    row.model = w.model;
    row.isDesktop = true;
    row.desktopWid = w.wid;
    row.terminalApp = std::nullopt;
    row.editor = EditorApp::vscode;
    rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace gp
