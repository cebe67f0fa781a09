#pragma once
// The sessions a jump walk visits: those of the first status in a priority
// order that some row has, in row order. The hot key walks the user's whole
// jump priority (needs, paused, done by default); the idle auto-jump only its
// "needs" and "paused" entries.
#include <vector>

#include "app/core/model/SessionRow.h"

namespace gp {

std::vector<SessionRow> firstPool(const std::vector<SessionRow>& rows, const std::vector<SessionStatus>& order);

// The order without every status but "needs" and "paused".
std::vector<SessionStatus> attentionOrder(const std::vector<SessionStatus>& priority);

}  // namespace gp
