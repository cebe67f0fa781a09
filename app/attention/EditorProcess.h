#pragma once
// The editor process a session's pane lives in: the first running
// application with the desktop id of the row's editor (whatever host
// the row has), or the browser that shows an editor served to it, as the
// ring flashes need it.
#include <sys/types.h>

#include <optional>

#include "app/core/model/SessionRow.h"

namespace gp {

class Workspace;

struct EditorProcess {
  pid_t pid = 0;
  std::string desktopId;
};

// None when no such editor runs.
std::optional<EditorProcess> runningEditor(const Workspace& workspace, EditorApp editor);

// The process whose window shows the row's editor: runningEditor(), or, for
// an editor served to a browser, the browser in front when one is, else the
// first browser running (told by its name, BrowserWindows.h). The desktop
// id stays the editor's.
std::optional<EditorProcess> editorProcessOf(const Workspace& workspace, const SessionRow& row);

}  // namespace gp
