/*
 * Derives the quota period from the reset time alone, taking its start as seven days earlier, or
 * returns just a notice when the snapshot lacks usable data.
 */
#include "app/statswindow/QuotaFigures.h"

#include "app/settings/Localization.h"
#include "app/statswindow/StatsFormat.h"

namespace gp {

namespace {
constexpr double kWeekSeconds = 604'800;
}

QuotaFigures quotaFigures(const std::optional<UsageSnapshot>& usage, double now, const Calendar& calendar,
                          const AppSettings& s) {
  QuotaFigures f;
  // Written as a negated comparison so that a NaN reset time is turned away along with 0 and
  // negative ones.
  if (!usage || !usage->weekPct || !usage->weekResetsAt || !(*usage->weekResetsAt > 0)) {
    f.period = L(s, "暂无订阅配额数据", "No subscription quota data");
    return f;
  }
  const double r = *usage->weekResetsAt;
  f.weekPct = usage->weekPct;
  f.resetsAt = r;
  f.period = statsfmt::monthDay(r - kWeekSeconds, calendar) + " – " + statsfmt::monthDay(r, calendar) + " · " +
             statsfmt::resetCountdown(r, now, s);
  return f;
}

}  // namespace gp
