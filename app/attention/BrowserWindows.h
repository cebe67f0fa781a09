#pragma once
// Which browser window shows an editor served to a browser (code-server), from
// the window list alone. The editor's page titles end in its product name
// ("main.c - proj - code-server"), and the browser adds its own to the
// window's title, so a window whose title names code-server and the
// project is the one; failing that, the front window naming code-server;
// failing that, a browser's window naming the project (a title changed by
// the user's settings). Browsers are told by the window list's owner name
// (the process's command name on X11, the application id on Wayland).
#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gp {

struct WindowInfo;

struct BrowserWindow {
  std::uint32_t number = 0;
  pid_t ownerPid = 0;
  std::string why;  // for the log: how it was chosen
};

// Whether a window list's owner name is a web browser's, in any case:
// "chromium", "firefox-esr", "org.mozilla.firefox" (a Flatpak's id) …
bool isBrowserName(std::string_view ownerName);

// `frontToBack`: the window list; `components`: the session folder's names,
// deepest first (folderComponents). None when no window fits.
std::optional<BrowserWindow> browserWindowShowing(const std::vector<WindowInfo>& frontToBack,
                                                  const std::vector<std::string>& components);

}  // namespace gp
