#pragma once
// The desktop's launcher entry for the installed app
// ($XDG_DATA_HOME/applications/glimmerpod.desktop), so it can be started
// from the desktop's application menu with its icon from the icon theme and
// its windows grouped under it (StartupWMClass, the class part of their
// WM_CLASS). The program's path is quoted for the entry's Exec key and
// escaped for TryExec, whatever characters it holds.
#include <optional>
#include <string>
#include <string_view>

#include "installer/InstallPaths.h"
#include "platform/foundation/Expected.h"

namespace gp::installer {

// The Exec value that runs `program` with no arguments; none for a path
// with a line break or a control character, which no entry can hold.
std::optional<std::string> execValue(std::string_view program);
// The class our windows give in WM_CLASS, which StartupWMClass names.
inline constexpr const char* kWindowClass = "Glimmerpod";
// The whole entry for the program.
std::optional<std::string> desktopEntryText(std::string_view program);
// Writes the entry for the installed app (atomically, creating folders).
Expected<void> writeDesktopEntry(const InstallPaths& paths);
// True when an entry was there and is gone now.
Expected<bool> removeDesktopEntry(const InstallPaths& paths);

}  // namespace gp::installer
