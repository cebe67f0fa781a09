#pragma once
// GNOME Terminal names each tab's terminal by a UUID, and puts the screen's
// object path in its shell's environment (GNOME_TERMINAL_SCREEN).
#include <optional>
#include <string>
#include <string_view>

namespace gp::terminals {

// The screen's UUID in GNOME_TERMINAL_SCREEN's value
// ("/org/gnome/Terminal/screen/0f1e…_…" → "0f1e…-…"); none for another shape.
std::optional<std::string> gnomeTerminalScreenId(std::string_view screenPath);

}  // namespace gp::terminals
