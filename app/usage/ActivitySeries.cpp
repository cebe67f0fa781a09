#include "app/usage/ActivitySeries.h"

#include <algorithm>
#include <cstdio>

#include "app/usage/Tok.h"
#include "app/usage/TimeRange.h"

namespace gp {
namespace {

std::string tip(const std::string& zhStem, const std::string& enStem, std::int64_t value,
                const TextPicker& texts) {
  if (value < 1) return texts(zhStem + " · 无用量", enStem + " · no usage");
  const std::string suffix = " · " + Tok::fmt(value) + " tokens";
  return texts(zhStem + suffix, enStem + suffix);
}

void addTo(std::vector<ActivityBar>& bars, std::size_t index, const UsageEvent& e) {
  bars[index].value = Tok::addSaturating(bars[index].value, Tok::total(e));
}

// Index of the interval [b[i], b[i+1]) holding t, or -1.
int intervalOf(const std::vector<double>& b, double t) {
  if (b.size() < 2 || t < b.front() || t >= b.back()) return -1;
  const auto it = std::upper_bound(b.begin(), b.end(), t);
  return static_cast<int>(it - b.begin()) - 1;
}

constexpr const char* kWeekdaysZh[7] = {"周一", "周二", "周三", "周四", "周五", "周六", "周日"};
constexpr const char* kWeekdaysEn[7] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};

}  // namespace

std::string ActivitySeries::monthKey(double t, const Calendar& calendar) {
  const Calendar::Parts p = calendar.parts(t);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d", p.year, p.month);
  return buf;
}

std::vector<ActivityBar> ActivitySeries::hours(const EventTimeline::Span& events, double now,
                                               const Calendar& calendar,
                                               const TextPicker& texts) {
  std::vector<ActivityBar> bars(24);
  const double start = calendar.startOfDay(now);
  const double end = calendar.addDays(start, 1);
  events.forEach([&](const UsageEvent& e, std::size_t) {
    if (!e.isDone()) return;
    const auto ts = static_cast<double>(e.ts());
    if (ts < start || ts >= end) return;
    const int hour = calendar.parts(ts).hour;
    if (hour >= 0 && hour < 24) addTo(bars, static_cast<std::size_t>(hour), e);
  });
  for (int h = 0; h < 24; ++h) {
    ActivityBar& bar = bars[static_cast<std::size_t>(h)];
    const std::string n = std::to_string(h);
    if (h % 4 == 0) bar.tick = n;
    bar.tip = tip(n + " 时", n + ":00", bar.value, texts);
  }
  return bars;
}

std::vector<ActivityBar> ActivitySeries::weekdays(const EventTimeline::Span& events, double now,
                                                  const Calendar& calendar,
                                                  const TextPicker& texts) {
  std::vector<ActivityBar> bars(7);
  const double weekStart =
      calendar.startOfDay(static_cast<double>(TimeRange(TimeRange::week).lowerBound(now, calendar)));
  // Day boundaries through the calendar: a day across a clock change is not 24 h.
  std::vector<double> bounds;
  for (int i = 0; i <= 7; ++i) bounds.push_back(calendar.startOfDay(calendar.addDays(weekStart, i)));
  events.forEach([&](const UsageEvent& e, std::size_t) {
    if (!e.isDone()) return;
    const int i = intervalOf(bounds, static_cast<double>(e.ts()));
    if (i >= 0) addTo(bars, static_cast<std::size_t>(i), e);
  });
  for (int i = 0; i < 7; ++i) {
    ActivityBar& bar = bars[static_cast<std::size_t>(i)];
    bar.tick = texts(kWeekdaysZh[i], kWeekdaysEn[i]);
    bar.tip = tip(kWeekdaysZh[i], kWeekdaysEn[i], bar.value, texts);
  }
  return bars;
}

std::vector<ActivityBar> ActivitySeries::monthDays(const EventTimeline::Span& events, double now,
                                                   const Calendar& calendar,
                                                   const TextPicker& texts) {
  const auto start = static_cast<double>(TimeRange(TimeRange::month).lowerBound(now, calendar));
  const double next = calendar.addMonths(start, 1);
  int days = calendar.parts(calendar.addDays(next, -1)).day;
  if (days < 28 || days > 31) days = 30;
  std::vector<ActivityBar> bars(static_cast<std::size_t>(days));
  events.forEach([&](const UsageEvent& e, std::size_t) {
    if (!e.isDone()) return;
    const auto ts = static_cast<double>(e.ts());
    if (ts < start || ts >= next) return;
    const int index = calendar.parts(ts).day - 1;
    if (index >= 0 && index < days) addTo(bars, static_cast<std::size_t>(index), e);
  });
  for (int i = 0; i < days; ++i) {
    ActivityBar& bar = bars[static_cast<std::size_t>(i)];
    const int d = i + 1;
    const std::string n = std::to_string(d);
    if (d == 1 || d % 5 == 0) bar.tick = n;
    bar.tip = tip(n + " 日", "day " + n, bar.value, texts);
  }
  return bars;
}

std::vector<ActivityBar> ActivitySeries::months(const EventTimeline& timeline, double now,
                                                const Calendar& calendar,
                                                const TextPicker& texts) {
  std::vector<ActivityBar> bars;
  const UsageEvents& events = timeline.events();
  if (events.empty()) return bars;
  const std::int64_t minTs = timeline.earliestTs();

  // The newest months win: one stray old time stamp must not push the
  // current month off the chart.
  const double last = calendar.startOfMonth(now);
  const double oldest = calendar.addMonths(last, -(kMaxMonths - 1));
  const auto minT = static_cast<double>(minTs);
  const double first = minT < oldest ? oldest : calendar.startOfMonth(minT);
  if (first > last) return bars;

  std::vector<double> bounds;  // month starts, then the end of the last month
  for (double d = first; d <= last && static_cast<int>(bounds.size()) < kMaxMonths;
       d = calendar.addMonths(d, 1)) {
    bounds.push_back(d);
  }
  const std::size_t count = bounds.size();
  bounds.push_back(calendar.addMonths(bounds.back(), 1));

  bars.resize(count);
  events.forEach([&](const UsageEvent& e) {
    if (!e.isDone()) return;
    const int i = intervalOf(bounds, static_cast<double>(e.ts()));
    if (i >= 0) addTo(bars, static_cast<std::size_t>(i), e);
  });

  const std::size_t stride = count < 6 ? 1 : count / 6;
  for (std::size_t i = 0; i < count; ++i) {
    ActivityBar& bar = bars[i];
    const Calendar::Parts p = calendar.parts(bounds[i]);
    const std::string m = std::to_string(p.month);
    const std::string y = std::to_string(p.year);
    const std::string yy = std::to_string(((p.year % 100) + 100) % 100);
    if (i % stride == 0) bar.tick = texts(m + "月", m + "/" + yy);
    bar.tip = tip(y + "年" + m + "月", monthKey(bounds[i], calendar), bar.value, texts);
  }
  return bars;
}

}  // namespace gp
