#pragma once
// The per-status counts of the usage header's count pill: for each word of
// the user's status display order, the number of rows whose counting bucket
// is that word, leaving out words without rows. "checking" rows count as
// "needs" and "seen" rows as "idle".
#include <vector>

#include "app/core/model/DisplayItem.h"
#include "app/core/model/SessionRow.h"
#include "app/settings/AppSettings.h"

namespace gp {

// StatusCounts (status word, number of rows) is the list model's, so group
// headers and the usage header fill the same pill.
StatusCounts headerCounts(const std::vector<SessionRow>& rows, const AppSettings& settings);

}  // namespace gp
