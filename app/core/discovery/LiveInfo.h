#pragma once
// What the newest usable assistant record of a transcript says.
#include <cstdint>
#include <optional>
#include <string>

namespace gp {

struct LiveInfo {
  std::optional<std::string> model;  // only identifiers beginning with "claude-"
  // Input + cache-read + cache-creation tokens: the size of the context.
  std::int64_t ctxTokens = 0;

  bool operator==(const LiveInfo&) const = default;
};

}  // namespace gp
