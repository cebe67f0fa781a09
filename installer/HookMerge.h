#pragma once
// The status hook's entries in Claude Code's settings object: adding them for
// the wired events and taking them out again. Only entries whose command names
// the product ("glimmerpod", lower case) are the installer's own; every other
// value is kept as it is, including shapes the merge does not understand.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace gp::installer::hookmerge {

struct WiringRow {
  std::string_view event;
  std::string_view argument;  // the status word passed to the hook
};

inline constexpr std::array<WiringRow, 10> kWiring = {{
    {"UserPromptSubmit", "working"},
    {"PreToolUse", "working"},
    {"PostToolUse", "working"},
    {"Stop", "done"},
    {"Notification", "needs"},
    {"PermissionRequest", "needs"},
    {"SessionStart", "session-start"},
    // A compaction works outside any prompt when the user asks for one.
    {"PreCompact", "working"},
    {"PostCompact", "working"},
    {"SessionEnd", "session-end"},
}};

// Always the tilde form: Claude Code expands it for whoever runs it.
inline constexpr std::string_view kStatusCommand = "~/.claude/hooks/glimmerpod-status.sh ";

bool isOwnEntry(const nlohmann::ordered_json& entry);
// {"hooks": [{"type": "command", "command": kStatusCommand + argument}]}
nlohmann::ordered_json installerGroup(std::string_view argument);

// Names the value that stops a wiring: "" for "hooks" itself (not an object),
// otherwise the event whose value is not a list.
struct ShapeProblem {
  std::string event;
};

// Replaces the installer's entries of the wired events by one fresh group at the
// end of each event's list. `settings` must be an object; it is left untouched
// when a problem is returned.
std::optional<ShapeProblem> wire(nlohmann::ordered_json& settings);

// Removes the installer's entries under every event; true when any was found.
// A group or event emptied by that removal goes, and so does an emptied "hooks".
bool unwire(nlohmann::ordered_json& settings);

}  // namespace gp::installer::hookmerge
