#pragma once
// How many tokens a session's context holds at most. The client says so
// itself in the events of newer versions (the hook keeps it per terminal);
// otherwise the model decides: the long-context models take a million, and
// a model the table does not know takes what its project's last session
// implies (ProjectStats).
#include <cstdint>
#include <string_view>

namespace gp {

inline constexpr std::int64_t kLongContextWindow = 1000000;

// A model identifier (any case, with or without a date or "[1m]") of a
// model whose window is a million tokens.
bool isLongContextModel(std::string_view model);

// `clientWindow` when above 0; else a million when the model the session
// started with or the one that answered last is a long-context one; else
// `projectLimit`.
std::int64_t sessionContextLimit(std::int64_t clientWindow, std::string_view startModel, std::string_view model,
                                 std::int64_t projectLimit);

}  // namespace gp
