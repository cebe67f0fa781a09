#pragma once
// The editor process a session's pane lives in: the first running
// application with the bundle identifier of the row's editor (whatever host
// the row has), as the ring flashes need it.
#include <sys/types.h>

#include <optional>

#include "app/core/model/SessionRow.h"

namespace gp {

class Workspace;

struct EditorProcess {
  pid_t pid = 0;
  std::string bundleId;
};

// None when no such editor runs.
std::optional<EditorProcess> runningEditor(const Workspace& workspace, EditorApp editor);

}  // namespace gp
