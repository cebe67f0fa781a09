#pragma once
// The quota bar's days: each day of the quota week with tokens becomes a
// segment as wide as its share of the week's used percentage, coloured along
// a ramp from blue (first day) to pink (last). Where the segments lie across
// a bar of a given width, which one a pointer is over, and its tip. Pure.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/settings/AppSettings.h"
#include "app/usage/DayTokens.h"
#include "platform/foundation/Calendar.h"
#include "platform/graphics/Color.h"

namespace gp {

struct QuotaSegment {
  double date = 0;        // start of the local day
  std::int64_t tok = 0;
  double pct = 0;         // percent of the bar's width
  Color color;
  bool operator==(const QuotaSegment&) const = default;
};

struct SegmentSpan {
  double x = 0;
  double w = 0;
};

namespace quotabar {

inline constexpr double kGap = 1.5;  // track shows after each segment

// No segments when there are no days or no tokens at all.
std::vector<QuotaSegment> segments(const std::vector<DayTokens>& days, std::int64_t weekPct);
// Left to right from 0, each width × pct / 100 wide.
std::vector<SegmentSpan> spans(const std::vector<QuotaSegment>& segs, double width);
// The segment whose drawn part holds px: x ≤ px < x + w − kGap. The gap after
// a segment belongs to none, so it shows no tip.
std::optional<std::size_t> segmentAt(const std::vector<SegmentSpan>& spans, double px);
// "Tue 3/4 · 23% · 1.2M".
std::string tip(const QuotaSegment& seg, const Calendar& calendar, const AppSettings& settings);

}  // namespace quotabar
}  // namespace gp
