#pragma once
// The app's arguments: none, or `--hotkey <word>` ("show-list", "next"),
// which a desktop's own keybinding runs to hand a hot key's press to the
// running copy.
#include <optional>
#include <string>
#include <vector>

#include "app/core/HotKeyAction.h"
#include "platform/foundation/Expected.h"

namespace gp {

struct CommandLine {
  std::optional<HotKeyAction> hotKey;
};

inline constexpr const char* kUsage = "usage: glimmerpod [--hotkey show-list|next]";

// `args` without the program's name. The error names what is wrong.
Expected<CommandLine> parseCommandLine(const std::vector<std::string>& args);

}  // namespace gp
