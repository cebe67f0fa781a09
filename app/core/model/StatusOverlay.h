#pragma once
// The rows standing for a session under one of the two transient statuses
// laid over its real one, "seen" and "checking".
#include "app/core/model/SessionRow.h"

namespace gp {

// A copy of `row` standing for it under `status`: the live details that only
// the real status explains (running agents, exact tokens, the background
// shells' start) are cleared.
SessionRow overlaidRow(const SessionRow& row, SessionStatus status);

}  // namespace gp
