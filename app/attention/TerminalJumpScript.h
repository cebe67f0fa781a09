#pragma once
// The scripts that bring a terminal tab forward: Terminal selects the tab
// whose tty is the device and brings its window to the front; iTerm selects
// the window, tab and session. A terminal name comes from a file another
// program wrote, so callers let only plain names (isPlainTerminalName) in.
#include <string>
#include <string_view>

#include "app/core/model/TerminalApp.h"

namespace gp {

// The script for the device path ("/dev/" and the name): lines joined by
// line feeds, four blanks per level, no final line feed.
std::string terminalJumpScript(TerminalApp app, std::string_view devicePath);

}  // namespace gp
