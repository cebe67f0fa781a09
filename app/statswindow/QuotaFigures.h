#pragma once
// The quota section's texts from the usage probe's snapshot: whether the
// week's quota is known, the period with the countdown to its reset
// ("3/2 – 3/9 · resets in 2d") and the used percentage. Pure.
#include <cstdint>
#include <optional>
#include <string>

#include "app/core/model/UsageSnapshot.h"
#include "app/settings/AppSettings.h"
#include "platform/foundation/Calendar.h"

namespace gp {

struct QuotaFigures {
  // Both set only when the snapshot has a week percentage and a reset time > 0.
  std::optional<std::int64_t> weekPct;
  std::optional<double> resetsAt;
  std::string period;  // or "No subscription quota data"

  bool available() const { return weekPct.has_value(); }
  bool operator==(const QuotaFigures&) const = default;
};

QuotaFigures quotaFigures(const std::optional<UsageSnapshot>& usage, double now, const Calendar& calendar,
                          const AppSettings& settings);

}  // namespace gp
