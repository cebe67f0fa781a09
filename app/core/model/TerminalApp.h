#pragma once
// A session hosted by a terminal emulator rather than an editor or the
// desktop app. Every terminal program is one application here (see
// HostAppRegistry), since a jump reaches the terminal through its tty.
#include <optional>
#include <string_view>

namespace gp {

enum class TerminalApp { terminal };

// The application identifier the desktop services name the terminal by.
std::string_view rawValue(TerminalApp app);
// The case whose identifier equals `raw` exactly (case-sensitive), or none.
std::optional<TerminalApp> terminalAppFromRawValue(std::string_view raw);

}  // namespace gp
