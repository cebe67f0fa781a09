/*
 * Lays out the empty bars of one calendar period, sums event tokens into them and labels them
 * last. A factory fixes the chart's kind, its time limits and its number of bars; add() then finds
 * a bar through indexOf(), and take() writes the labels from the final sums and moves the bars
 * out, so it comes last and only once. Hours and month days are told by calendar fields within
 * [start_, end_), weekdays and months by a search in bounds_. The calendar is held by pointer and
 * must outlive the object.
 */
#include "app/usage/ActivityBuckets.h"

#include <algorithm>
#include <cstdio>

#include "app/usage/TimeRange.h"
#include "app/usage/Tok.h"

namespace gp {
namespace {

std::string tip(const std::string& zhStem, const std::string& enStem, std::int64_t value,
                const TextPicker& texts) {
  if (value < 1) return texts(zhStem + " · 无用量", enStem + " · no usage");
  const std::string suffix = " · " + Tok::fmt(value) + " tokens";
  return texts(zhStem + suffix, enStem + suffix);
}

// Index of the interval [b[i], b[i+1]) holding t, or -1.
int intervalOf(const std::vector<double>& b, double t) {
  // A time equal to a bound belongs to the bar that starts there: with bounds 0, 10, 20 and t =
  // 10, upper_bound stops at index 2, which gives bar 1. Fewer than two bounds enclose nothing, as
  // in a months chart without bars.
  if (b.size() < 2 || t < b.front() || t >= b.back()) return -1;
  const auto it = std::upper_bound(b.begin(), b.end(), t);
  return static_cast<int>(it - b.begin()) - 1;
}

// Indexed by bar number, so Monday has to stay first in both.
constexpr const char* kWeekdaysZh[7] = {"周一", "周二", "周三", "周四", "周五", "周六", "周日"};
constexpr const char* kWeekdaysEn[7] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};

}  // namespace

ActivityBuckets ActivityBuckets::hours(double now, const Calendar& calendar) {
  ActivityBuckets b(Kind::hours, calendar);
  b.start_ = calendar.startOfDay(now);
  b.end_ = calendar.addDays(b.start_, 1);
  // Bars stand for clock hours, not elapsed ones: on a day with a clock change, a repeated hour
  // adds to one bar twice and a skipped hour stays empty.
  b.bars_.resize(24);
  return b;
}

ActivityBuckets ActivityBuckets::weekdays(double now, const Calendar& calendar) {
  ActivityBuckets b(Kind::weekdays, calendar);
  const double weekStart =
      calendar.startOfDay(static_cast<double>(TimeRange(TimeRange::week).lowerBound(now, calendar)));
  // Day boundaries through the calendar: a day across a clock change is not 24 h.
  for (int i = 0; i <= 7; ++i) b.bounds_.push_back(calendar.startOfDay(calendar.addDays(weekStart, i)));
  // One bar fewer than the eight bounds: the last bound only closes Sunday.
  b.bars_.resize(7);
  return b;
}

ActivityBuckets ActivityBuckets::monthDays(double now, const Calendar& calendar) {
  ActivityBuckets b(Kind::monthDays, calendar);
  b.start_ = static_cast<double>(TimeRange(TimeRange::month).lowerBound(now, calendar));
  b.end_ = calendar.addMonths(b.start_, 1);
  // The day before the next month begins carries the month's length as its number: for February
  // 2026, one day back from 1 March is the 28th, hence 28 bars.
  int days = calendar.parts(calendar.addDays(b.end_, -1)).day;
  if (days < 28 || days > 31) days = 30;
  b.bars_.resize(static_cast<std::size_t>(days));
  return b;
}

ActivityBuckets ActivityBuckets::months(bool empty, std::int64_t earliestTs, double now,
                                        const Calendar& calendar) {
  ActivityBuckets b(Kind::months, calendar);
  if (empty) return b;
  // The newest months win: one stray old time stamp must not push the
  // current month off the chart.
  const double last = calendar.startOfMonth(now);
  // Both end months count, hence the - 1: in March 2026 the oldest of 240 bars is April 2006.
  const double oldest = calendar.addMonths(last, -(kMaxMonths - 1));
  const auto minT = static_cast<double>(earliestTs);
  const double first = minT < oldest ? oldest : calendar.startOfMonth(minT);
  // Happens when even the earliest event lies in a month after the current one. Going on would
  // leave bounds_ empty, and back() below needs an element.
  if (first > last) return b;
  for (double d = first; d <= last && static_cast<int>(b.bounds_.size()) < kMaxMonths;
       d = calendar.addMonths(d, 1)) {
    b.bounds_.push_back(d);
  }
  // The bars are sized before the closing bound goes in, otherwise there would be one bar too
  // many.
  b.bars_.resize(b.bounds_.size());
  b.bounds_.push_back(calendar.addMonths(b.bounds_.back(), 1));
  return b;
}

int ActivityBuckets::indexOf(double ts) const {
  switch (kind_) {
    case Kind::hours: {
      // The range has to be checked first, since hour numbers recur daily: 14:00 yesterday would
      // otherwise land in today's bar 14.
      if (ts < start_ || ts >= end_) return -1;
      const int hour = calendar_->parts(ts).hour;
      return hour >= 0 && hour < 24 ? hour : -1;
    }
    case Kind::monthDays: {
      if (ts < start_ || ts >= end_) return -1;
      const int index = calendar_->parts(ts).day - 1;
      return index >= 0 && index < static_cast<int>(bars_.size()) ? index : -1;
    }
    case Kind::weekdays:
    case Kind::months: break;
  }
  return intervalOf(bounds_, ts);
}

void ActivityBuckets::add(const UsageEvent& e) {
  if (!e.carriesUsage()) return;
  const int i = indexOf(static_cast<double>(e.ts()));
  if (i < 0) return;
  std::int64_t& value = bars_[static_cast<std::size_t>(i)].value;
  value = Tok::addSaturating(value, Tok::total(e));
}

std::vector<ActivityBar> ActivityBuckets::take(const TextPicker& texts) {
  const std::size_t count = bars_.size();
  // Spacing of the month ticks: 24 bars give a tick every 4, 240 every 40. Below 6 bars the
  // division would give 0, and i % stride would divide by zero.
  const std::size_t stride = count < 6 ? 1 : count / 6;
  for (std::size_t i = 0; i < count; ++i) {
    ActivityBar& bar = bars_[i];
    switch (kind_) {
      case Kind::hours: {
        const std::string n = std::to_string(i);
        if (i % 4 == 0) bar.tick = n;
        bar.tip = tip(n + " 时", n + ":00", bar.value, texts);
        break;
      }
      case Kind::weekdays:
        bar.tick = texts(kWeekdaysZh[i], kWeekdaysEn[i]);
        bar.tip = tip(kWeekdaysZh[i], kWeekdaysEn[i], bar.value, texts);
        break;
      case Kind::monthDays: {
        const std::size_t d = i + 1;
        const std::string n = std::to_string(d);
        if (d == 1 || d % 5 == 0) bar.tick = n;
        bar.tip = tip(n + " 日", "day " + n, bar.value, texts);
        break;
      }
      case Kind::months: {
        const Calendar::Parts p = calendar_->parts(bounds_[i]);
        const std::string m = std::to_string(p.month);
        const std::string y = std::to_string(p.year);
        // Adding 100 keeps the remainder of a negative year from being negative: 2026 gives 26, -1
        // gives 99.
        const std::string yy = std::to_string(((p.year % 100) + 100) % 100);
        if (i % stride == 0) bar.tick = texts(m + "月", m + "/" + yy);
        bar.tip = tip(y + "年" + m + "月", monthKey(bounds_[i], *calendar_), bar.value, texts);
        break;
      }
    }
  }
  // A member is not moved on return by itself; without std::move the bars would be copied.
  return std::move(bars_);
}

std::string ActivityBuckets::monthKey(double t, const Calendar& calendar) {
  const Calendar::Parts p = calendar.parts(t);
  // Room for any two ints: 11 characters each, the dash and the ending null come to 24.
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d", p.year, p.month);
  return buf;
}

}  // namespace gp
