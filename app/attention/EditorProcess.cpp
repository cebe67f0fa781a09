/*
 * Finds the process that shows an editor, by desktop id among the running applications or, for an
 * editor shown in a browser, by application name. Both ways hand back the editor's desktop id,
 * even beside a browser's pid.
 */
#include "app/attention/EditorProcess.h"

#include "app/attention/BrowserWindows.h"
#include "platform/system/Workspace.h"

namespace gp {

std::optional<EditorProcess> runningEditor(const Workspace& workspace, EditorApp editor) {
  std::string desktopId(rawValue(editor));
  const std::vector<RunningApplication> running = workspace.runningApplications(desktopId);
  if (running.empty()) return std::nullopt;
  return EditorProcess{running.front().pid, std::move(desktopId)};
}

std::optional<EditorProcess> editorProcessOf(const Workspace& workspace, const SessionRow& row) {
  if (!row.editorInBrowser) return runningEditor(workspace, row.editor);
  std::string desktopId(rawValue(row.editor));
  // Asked before the list: with two browsers running, the one in front is taken even when the
  // other is listed first.
  if (auto front = workspace.frontmostApplication(); front && isBrowserName(front->name))
    return EditorProcess{front->pid, std::move(desktopId)};
  for (const RunningApplication& app : workspace.runningApplications()) {
    if (isBrowserName(app.name)) return EditorProcess{app.pid, std::move(desktopId)};
  }
  return std::nullopt;
}

}  // namespace gp
