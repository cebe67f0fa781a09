/*
 * Turns a week's token counts into a bar in three steps: segments scales each day's part of the
 * total by weekPct, spans lays those percentages end to end over a width, and segmentAt maps a
 * point back to an index. The order of days is kept throughout, so that index also picks the
 * matching QuotaSegment.
 */
#include "app/statswindow/QuotaSegments.h"

#include "app/statswindow/StatsFormat.h"
#include "app/usage/Tok.h"

namespace gp::quotabar {

std::vector<QuotaSegment> segments(const std::vector<DayTokens>& days, std::int64_t weekPct) {
  std::int64_t total = 0;
  for (const DayTokens& d : days) total = Tok::addSaturating(total, d.tok);
  std::vector<QuotaSegment> out;
  if (days.empty() || total <= 0) return out;
  const std::size_t n = days.size();
  for (std::size_t i = 0; i < n; ++i) {
    // A single day takes x = 0, the blue end, which also avoids dividing by zero.
    const double x = n > 1 ? static_cast<double>(i) / static_cast<double>(n - 1) : 0;
    // With 300 of 1000 tokens and weekPct 40 this is 12, so the segments add up to 40, not 100.
    const double pct = static_cast<double>(days[i].tok) / static_cast<double>(total) * static_cast<double>(weekPct);
    out.push_back({days[i].date, days[i].tok, pct,
                   Color::rgb(0.29 + 0.66 * x, 0.62 - 0.2 * x, 1 - 0.38 * x)});
  }
  return out;
}

std::vector<SegmentSpan> spans(const std::vector<QuotaSegment>& segs, double width) {
  std::vector<SegmentSpan> out;
  out.reserve(segs.size());
  double x = 0;
  for (const QuotaSegment& s : segs) {
    const double w = width * s.pct / 100;
    out.push_back({x, w});
    x += w;
  }
  return out;
}

std::optional<std::size_t> segmentAt(const std::vector<SegmentSpan>& spans, double px) {
  for (std::size_t i = 0; i < spans.size(); ++i) {
    const SegmentSpan& s = spans[i];
    // A segment at 0 of width 10 answers from 0 to just under 8.5.
    if (s.w > 0 && s.x <= px && px < s.x + s.w - kGap) return i;
  }
  return std::nullopt;
}

std::string tip(const QuotaSegment& seg, const Calendar& calendar, const AppSettings& s) {
  return statsfmt::weekday(seg.date, calendar, s) + " " + statsfmt::monthDay(seg.date, calendar) + " · " +
         std::to_string(statsfmt::rounded(seg.pct)) + "% · " + Tok::fmt(seg.tok);
}

}  // namespace gp::quotabar
