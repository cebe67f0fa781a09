#pragma once
// One live interactive session process, as the process table shows it.
#include <cstdint>
#include <optional>
#include <string>

#include "app/core/model/EditorApp.h"
#include "app/core/model/TerminalApp.h"

namespace gp {

struct LiveSession {
  std::string cwd;                 // never empty
  std::int32_t shellPid = 0;       // its parent; 0 when unreadable
  std::string tty;                 // "" without a terminal
  std::int32_t claudePid = 0;      // above 0
  std::optional<TerminalApp> terminalApp;
  EditorApp editor = EditorApp::vscode;  // also for terminal-hosted and unknown hosts
  bool editorInBrowser = false;          // the editor is served to a browser (code-server)
};

}  // namespace gp
