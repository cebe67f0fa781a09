#pragma once
// The script that brings a terminal tab forward: it selects the tab whose
// tty is the device and brings its window to the front; the desktop's script
// runner reads the device out of it (TerminalScriptRunner). A terminal name
// comes from a file another program wrote, so callers let only plain names
// (isPlainTerminalName) in.
#include <string>
#include <string_view>

namespace gp {

// The script for the device path ("/dev/" and the name): lines joined by
// line feeds, four blanks per level, no final line feed.
std::string terminalJumpScript(std::string_view devicePath);

}  // namespace gp
