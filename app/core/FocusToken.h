#pragma once
// The active-terminal token: the editor extension writes the shell pid of
// the integrated terminal the user last focused, then ":" and fields of its
// own, to "active-terminal" in the data directory. The whole trimmed text is
// the change token; its first field names the terminal.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace gp {

// The trimmed text of dataDir/active-terminal; "" when missing or unreadable.
std::string readFocusToken(const std::string& dataDir);

// The first non-empty ":"-separated field of the token; empty when it has none.
std::string_view focusTokenField(std::string_view token);

// That field as a decimal 32-bit number above 0; none otherwise.
std::optional<std::int32_t> focusedShellPid(std::string_view token);

}  // namespace gp
