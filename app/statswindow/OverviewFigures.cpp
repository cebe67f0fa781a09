/*
 * Turns a period's totals into finished card texts, with a dash or a plain phrase where there is
 * nothing to show. The two counts share one helper for their change against the previous period.
 */
#include "app/statswindow/OverviewFigures.h"

#include "app/settings/Localization.h"
#include "app/statswindow/StatsFormat.h"
#include "app/usage/Tok.h"
#include "app/usage/TextPicker.h"

namespace gp {
namespace {

// The field pointer picks which count of the previous period to subtract: 12 now and 9 before give
// +3. Without a previous bucket or a caption for the range the line stays empty.
DeltaLine deltaLine(std::int64_t current, const std::optional<StatBucket>& previous,
                    std::int64_t StatBucket::*field, TimeRange range, const AppSettings& s) {
  const auto caption = range.deltaCaption(interfaceTexts(s));
  if (!previous || !caption) return {};
  return {current - (*previous).*field, *caption};
}

}  // namespace

OverviewFigures overviewFigures(const StatBucket& t, const std::optional<StatBucket>& p, TimeRange range,
                                const AppSettings& s) {
  OverviewFigures f;
  f.runs = std::to_string(t.runs);
  f.runsDelta = deltaLine(t.runs, p, &StatBucket::runs, range, s);
  f.done = std::to_string(t.done);
  f.doneDelta = deltaLine(t.done, p, &StatBucket::done, range, s);
  // Also guards the division: 3600 seconds over 4 paired tasks average 900.
  if (t.pairedTasks >= 1) {
    f.time = statsfmt::duration(t.durSec);
    const std::string avg = statsfmt::duration(t.durSec / t.pairedTasks);
    f.timeSub = L(s, "平均 " + avg + "/会话", avg + " avg/session");
  } else {
    f.time = "—";
    f.timeSub = L(s, "无计时", "No timing");
  }
  f.cost = t.costUSD > 0 ? statsfmt::usd(t.costUSD) : "—";
  // Cache writes count as input here, while cache reads keep their own figure; the sum saturates
  // instead of overflowing.
  const std::int64_t in = Tok::addSaturating(t.tokIn, t.tokCacheW);
  if (t.tokOut == 0 && in == 0 && t.tokCacheR == 0) {
    f.costSub = L(s, "估算，非账单", "Estimate, not billed");
  } else {
    f.costSub = "↓" + Tok::fmt(t.tokOut) + " ↑" + Tok::fmt(in) + " ⟳" + Tok::fmt(t.tokCacheR);
  }
  return f;
}

std::string tokenBarsTitle(TimeRange range, const AppSettings& s) {
  std::string zh, en;
  switch (range) {
    case TimeRange::today: zh = "按小时 Token"; en = "Tokens by hour"; break;
    // Week and month share daily bars, so only the range label tells their titles apart.
    case TimeRange::week:
    case TimeRange::month: zh = "按天 Token"; en = "Tokens by day"; break;
    case TimeRange::all: zh = "按月 Token"; en = "Tokens by month"; break;
  }
  const std::string label = range.label(interfaceTexts(s));
  return L(s, zh + "（" + label + "）", en + " (" + label + ")");
}

}  // namespace gp
