#pragma once
// Which editor's integrated terminal a session runs in, as the terminal's own
// environment says it, whatever way the editor was installed (a package, a
// Flatpak, a Snap, an AppImage) or served (code-server in a browser).
//
// The editors of the VS Code family set TERM_PROGRAM=vscode in their
// terminals and strip their own VSCODE_* and SNAP* variables, then add back
// what their parts need: the git extension's askpass helper
// (VSCODE_GIT_ASKPASS_NODE is the editor's own executable, GIT_ASKPASS a
// script in its install folder) and IPC handle, the shell integration's
// VSCODE_INJECTION, and, when the terminal runs on a server, the
// VSCODE_IPC_HOOK_CLI socket. code-server adds VSCODE_PROXY_URI; Cursor adds
// CURSOR_TRACE_ID; a Flatpak's processes carry FLATPAK_ID. The install paths
// tell Cursor, Windsurf, VSCodium and code-server apart where no variable of
// their own does.
//
// The values come from another process and are only compared, never run,
// opened or shown whole.
#include <optional>
#include <string>
#include <vector>

#include "app/core/model/EditorApp.h"

namespace gp {

struct EditorHost {
  EditorApp editor = EditorApp::vscode;
  // The editor's window is a browser's page (code-server): its terminals are
  // reached through the extension, its window through the browser.
  bool inBrowser = false;

  bool operator==(const EditorHost&) const = default;
};

// The editor the environment ("NAME=value" entries) names; none when it
// names none, or when TERM_PROGRAM names another terminal program (a tmux or
// a terminal started inside the editor's terminal inherits its variables
// but sets its own TERM_PROGRAM).
std::optional<EditorHost> editorFromEnvironment(const std::vector<std::string>& entries);

// Whether a process's arguments are code-server's (its server and the
// helpers it forks run as `node` with a script in code-server's folder): the
// program, or the script a `node` runs, lies in a folder named "code-server"
// or "code-server-<version>…", or is named so itself.
bool isCodeServerCommand(const std::vector<std::string>& args);

}  // namespace gp
