/*
 * Works out where each period starts, in whole seconds, and the captions shown with it.
 * previousBounds() takes its upper end from lowerBound(), so the earlier period stops exactly
 * where the current one begins, with no gap or overlap.
 */
#include "app/usage/TimeRange.h"

#include <cmath>

namespace gp {

std::int64_t truncateSeconds(double t) {
  if (std::isnan(t)) return 0;
  // INT64_MAX has no exact double; 2^63 is the next one up and already too large to cast, hence >=
  // here.
  if (t >= 0x1p63) return INT64_MAX;
  if (t <= -0x1p63) return INT64_MIN;
  return static_cast<std::int64_t>(t);
}

std::optional<TimeRange> TimeRange::fromRaw(int raw) {
  if (raw < 0 || raw > 3) return std::nullopt;
  return TimeRange(static_cast<Value>(raw));
}

std::string TimeRange::label(const TextPicker& texts) const {
  switch (v_) {
    case today: return texts("今日", "Today");
    case week: return texts("本周", "This Week");
    case month: return texts("本月", "This Month");
    case all: break;
  }
  return texts("全部", "All");
}

std::optional<std::string> TimeRange::deltaCaption(const TextPicker& texts) const {
  switch (v_) {
    case today: return texts("vs 昨日", "vs yesterday");
    case week: return texts("vs 上周", "vs last week");
    case month: return texts("vs 上月", "vs last month");
    case all: break;
  }
  return std::nullopt;
}

std::int64_t TimeRange::lowerBound(double now, const Calendar& calendar) const {
  switch (v_) {
    case today: return truncateSeconds(calendar.startOfDay(now));
    case week: return truncateSeconds(calendar.startOfWeek(now));
    case month: return truncateSeconds(calendar.startOfMonth(now));
    case all: break;
  }
  return 0;
}

std::optional<TimeRange::Bounds> TimeRange::previousBounds(double now,
                                                           const Calendar& calendar) const {
  if (v_ == all) return std::nullopt;
  const std::int64_t hi = lowerBound(now, calendar);
  const auto h = static_cast<double>(hi);
  double lo = h;
  // The calendar does the stepping because periods vary in length: from 1 March, one month back
  // spans 28 or 29 days.
  switch (v_) {
    case today: lo = calendar.addDays(h, -1); break;
    case week: lo = calendar.addWeeks(h, -1); break;
    case month: lo = calendar.addMonths(h, -1); break;
    case all: break;
  }
  return Bounds{truncateSeconds(lo), hi};
}

}  // namespace gp
