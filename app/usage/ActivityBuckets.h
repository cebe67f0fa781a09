#pragma once
// The bars of one token chart being filled: which bar a "done" falls into and
// the labels once every event is in. Lets a caller that walks the events for
// other figures too fill the chart in the same pass.
#include <cstdint>
#include <string>
#include <vector>

#include "app/usage/ActivityBar.h"
#include "app/usage/TextPicker.h"
#include "app/usage/UsageEvent.h"
#include "platform/foundation/Calendar.h"

namespace gp {

class ActivityBuckets {
 public:
  // The "all" chart shows at most this many months, the newest ones.
  static constexpr int kMaxMonths = 240;

  // Hours of today, days of this week (Monday first), days of this month.
  static ActivityBuckets hours(double now, const Calendar& calendar);
  static ActivityBuckets weekdays(double now, const Calendar& calendar);
  static ActivityBuckets monthDays(double now, const Calendar& calendar);
  // Every month from the one of `earliestTs` to the current one, the newest
  // kMaxMonths of them when there are more; no bars for an empty log.
  static ActivityBuckets months(bool empty, std::int64_t earliestTs, double now,
                                const Calendar& calendar);

  // A "done" adds its tokens to the bar it falls in; other events and times
  // outside every bar change nothing.
  void add(const UsageEvent& event);
  // The bars with their ticks and tips.
  std::vector<ActivityBar> take(const TextPicker& texts);

  // "2026-03" for any time in March 2026.
  static std::string monthKey(double t, const Calendar& calendar);

 private:
  enum class Kind { hours, weekdays, monthDays, months };
  ActivityBuckets(Kind kind, const Calendar& calendar) : kind_(kind), calendar_(&calendar) {}
  int indexOf(double ts) const;

  Kind kind_;
  const Calendar* calendar_;
  // hours and monthDays: [start, end); weekdays and months: the bar starts,
  // then the end of the last bar.
  double start_ = 0, end_ = 0;
  std::vector<double> bounds_;
  std::vector<ActivityBar> bars_;
};

}  // namespace gp
