#pragma once
// The terminal applications that can host a session, by bundle identifier.
// On Linux the host registry maps every ordinary terminal emulator to
// `terminal` (see HostAppRegistry).
#include <optional>
#include <string_view>

namespace gp {

enum class TerminalApp { terminal, iterm };

std::string_view rawValue(TerminalApp app);
// The case whose identifier equals `raw` exactly (case-sensitive), or none.
std::optional<TerminalApp> terminalAppFromRawValue(std::string_view raw);

}  // namespace gp
