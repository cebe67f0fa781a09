#pragma once
// Text that goes into sway commands from outside (workspace names, key
// combinations) is quoted or refused, so it can never end the command or
// start another one.
#include <optional>
#include <string>
#include <string_view>

namespace gp::sway {

// A double-quoted argument; none for text with control characters.
std::optional<std::string> quotedArgument(std::string_view text);

}  // namespace gp::sway
