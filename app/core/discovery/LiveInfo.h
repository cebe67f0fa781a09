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
  // The model the client asked for, as the user picked it: it keeps the
  // "[1m]" that `model`, the answering model's name, does not. Same rule.
  std::optional<std::string> requestedModel;

  bool operator==(const LiveInfo&) const = default;
};

}  // namespace gp
