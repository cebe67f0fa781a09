#pragma once
// The two transient statuses laid over a session's real one: "seen" (a
// finished session the user has looked at) and "checking" (a session needing
// the user that the user went to look at).
#include <string>

#include "app/core/model/SessionRow.h"

namespace gp {

inline constexpr const char* kSeenStatus = "seen";
inline constexpr const char* kCheckingStatus = "checking";

// A copy of `row` standing for it under `status`: the live details that only
// the real status explains (running agents, exact tokens, the background
// shells' start) are cleared.
SessionRow overlaidRow(const SessionRow& row, const std::string& status);

}  // namespace gp
