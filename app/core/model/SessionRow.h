#pragma once
// One watched session (or one window of the desktop app), as discovery built
// it. A plain value: copied freely between the scan queue and the main thread.
// Two rows stand for one session when their id()s are equal; there is no
// equality operator on purpose.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/core/model/AgentInfo.h"
#include "app/core/model/BadgeMode.h"
#include "app/core/model/EditorApp.h"
#include "app/core/model/TerminalApp.h"
#include "app/settings/SessionStatus.h"

namespace gp {

class AppSettings;

struct SessionRow {
  // Fixed when the row is made.
  std::string title;
  std::string folder;  // last path component of cwd (a desktop row's pseudo-folder)
  std::string cwd;
  std::int32_t shellPid = 0;  // parent of the session process (the desktop app's pid)
  std::string tty;            // terminal device name below /dev without slashes ("pts3")
  SessionStatus status = SessionStatus::idle;
  std::string taskTitle;
  std::int64_t seq = 0;
  // Filled by discovery or the attention overlays.
  std::int64_t workSec = 0;
  std::int64_t tokens = 0;
  bool tokensExact = false;
  std::int64_t ctxTokens = 0;
  std::int64_t ctxLimit = 0;
  std::string model;
  std::string step;
  std::int64_t bgAgents = 0;
  std::vector<AgentInfo> agents;
  std::int64_t bgShells = 0;
  double bgShellsSince = 0;
  bool isDesktop = false;
  std::uint32_t desktopWid = 0;
  std::optional<TerminalApp> terminalApp;
  EditorApp editor = EditorApp::vscode;
  // The editor is served to a browser (code-server): its window is the
  // browser's that shows it.
  bool editorInBrowser = false;

  // "desktop:<wid>", else "tty:<tty>:<cwd>#<shellPid>"; the shell pid reads
  // back as the text after the last "#".
  std::string id() const;
  std::int64_t ctxPct() const;  // 0 while the context is unknown
  std::string seqLabel() const;  // at least two digits
  const std::string& display() const { return taskTitle.empty() ? title : taskTitle; }
  std::string projectName() const;
  // The folder's own icon first, then the host.
  BadgeMode badgeMode(const AppSettings& settings) const;
};

// The last path component, as the rows name folders ("/" and "" stay as they are).
std::string lastPathComponent(const std::string& path);

}  // namespace gp
