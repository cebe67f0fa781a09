#pragma once
// What the four overview cards say for a range: sessions and completed
// tasks with their change against the previous period, active time with the
// average per task, and the cost estimate with its token split. Also the
// title of the token bars. Pure: plain values in, texts out.
#include <cstdint>
#include <optional>
#include <string>

#include "app/settings/AppSettings.h"
#include "app/usage/StatBucket.h"
#include "app/usage/TimeRange.h"

namespace gp {

// The line under a count: the change against the previous period and its
// caption ("vs last week"), or none, which reads "Total".
struct DeltaLine {
  std::optional<std::int64_t> change;
  std::string caption;
  bool operator==(const DeltaLine&) const = default;
};

struct OverviewFigures {
  std::string runs;
  DeltaLine runsDelta;
  std::string done;
  DeltaLine doneDelta;
  std::string time;     // "—" without a timed task
  std::string timeSub;  // "No timing" or the average per task
  std::string cost;     // "—" for nothing
  std::string costSub;  // "Estimate, not billed" or "↓out ↑in ⟳cache"
  bool operator==(const OverviewFigures&) const = default;
};

// `previous` is the previous period's totals (none for `all`).
OverviewFigures overviewFigures(const StatBucket& totals, const std::optional<StatBucket>& previous,
                                TimeRange range, const AppSettings& settings);

// "Tokens by hour (Today)", "Tokens by day (This Week)" …
std::string tokenBarsTitle(TimeRange range, const AppSettings& settings);

}  // namespace gp
