#include "app/attention/EditorProcess.h"

#include "platform/system/Workspace.h"

namespace gp {

std::optional<EditorProcess> runningEditor(const Workspace& workspace, EditorApp editor) {
  std::string bundleId(rawValue(editor));
  const std::vector<RunningApplication> running = workspace.runningApplications(bundleId);
  if (running.empty()) return std::nullopt;
  return EditorProcess{running.front().pid, std::move(bundleId)};
}

}  // namespace gp
