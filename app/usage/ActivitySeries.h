#pragma once
// The token bars of the Stats tab's chart: hours of today, days of this week
// (Monday first), days of this month, and months of the whole log. A bar's
// value is the tokens of the "done" events that fall into it.
#include <vector>

#include "app/usage/ActivityBar.h"
#include "app/usage/ActivityBuckets.h"
#include "app/usage/TextPicker.h"
#include "app/usage/EventTimeline.h"
#include "app/usage/UsageEvents.h"
#include "platform/foundation/Calendar.h"

namespace gp {

class ActivitySeries {
 public:
  // The "all" chart shows at most this many months, the newest ones.
  static constexpr int kMaxMonths = ActivityBuckets::kMaxMonths;

  // Each takes the events of its range, from the start of the range on;
  // events past the end of the period (stamped in the future) fall in no bar.
  static std::vector<ActivityBar> hours(const EventTimeline::Span& events, double now,
                                        const Calendar& calendar, const TextPicker& texts);
  static std::vector<ActivityBar> weekdays(const EventTimeline::Span& events,
                                           double now, const Calendar& calendar,
                                           const TextPicker& texts);
  static std::vector<ActivityBar> monthDays(const EventTimeline::Span& events,
                                            double now, const Calendar& calendar,
                                            const TextPicker& texts);
  // Every month from the first event's to the current one, the newest
  // kMaxMonths of them when there are more. The timeline's order gives the
  // first event without a pass of its own.
  static std::vector<ActivityBar> months(const EventTimeline& timeline, double now,
                                         const Calendar& calendar, const TextPicker& texts);

  // "2026-03" for any time in March 2026.
  static std::string monthKey(double t, const Calendar& calendar) {
    return ActivityBuckets::monthKey(t, calendar);
  }
};

}  // namespace gp
