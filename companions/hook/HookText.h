#pragma once
// The short texts the hook writes for the app to show: task titles, steps,
// project names, and the check that keeps outside names usable as parts of a
// file name.
#include <cstddef>
#include <string>
#include <string_view>

#include "companions/hook/JsonDoc.h"

namespace gp::hook {

// Bounds of the texts the hook writes, in code points.
inline constexpr std::size_t kTitleMax = 200;
inline constexpr std::size_t kStepMax = 120;
// Longest model identifier kept (they are some thirty characters).
inline constexpr std::size_t kModelMax = 100;
inline constexpr std::size_t kToolNameMax = 64;

// One line of at most `maxCodePoints` code points: invalid UTF-8 repaired,
// control characters, line breaks and other white space turned into single
// blanks, direction overrides dropped, blanks at both ends removed. A cut
// text ends in "…" (counted in the bound).
std::string singleLine(std::string_view text, std::size_t maxCodePoints);

// The task title shown for a prompt; empty when the prompt has no text.
std::string taskTitle(std::string_view prompt);

// "Tool: detail" for a tool call, the detail being the first usable string of
// the tool's input (its description, command, file name, pattern, address or
// query); just the tool's name when there is none; empty without a name.
std::string stepText(std::string_view toolName, JsonValue toolInput);

// The last component of a folder path ("/" for the root itself).
std::string projectName(std::string_view cwd);

// True for a name that can follow a prefix in a data-directory file name:
// 1 to 64 of A-Z a-z 0-9 . _ -, not beginning with a dot.
bool isSafeFileKey(std::string_view name);

}  // namespace gp::hook
