/*
 * Answers the Stats tab's queries over one in-memory timeline of log events. read() decodes the
 * log and adopt() swaps the result in; after that a query takes a span from filtered() or walks
 * the whole list, feeds the events to an aggregator, a chart or a pairing, and sorts what comes
 * out. Pairing runs with dones needs the span's ascending time order, while sums over the whole
 * log can go in file order. rangeFigures() makes in one walk what totals(), activity() and one
 * list query make separately, so their rules must stay in step.
 */
#include "app/usage/StatsStore.h"

#include <algorithm>
#include <climits>
#include <map>
#include <optional>
#include <string_view>
#include <unordered_map>

#include "app/usage/BucketAggregator.h"
#include "app/usage/EventCosts.h"
#include "app/usage/RunPairing.h"
#include "app/usage/TaskListBuilder.h"
#include "app/usage/Tok.h"
#include "platform/foundation/DateFormat.h"

namespace gp {
namespace {

// 7 × 86,400 elapsed seconds, not seven calendar days: a clock change inside the week does not
// move the window.
constexpr double kWeekSeconds = 604'800;

std::vector<StatBucket> aggregate(const EventTimeline::Span& events, BucketAggregator::Key key,
                                  const TextPicker& texts, bool donesOnly = false) {
  BucketAggregator aggregator(key, texts);
  events.forEach([&](const UsageEvent& e, std::size_t) {
    if (!donesOnly || e.carriesUsage()) aggregator.add(e);
  });
  return aggregator.take();
}

// With no events there is no bucket to return, so a zero one is made under the same "*" key and
// callers need no empty case.
StatBucket overall(const EventTimeline::Span& events, const TextPicker& texts) {
  std::vector<StatBucket> buckets = aggregate(events, BucketAggregator::Key::all, texts);
  if (buckets.empty()) {
    StatBucket zero;
    zero.key = "*";
    return zero;
  }
  return std::move(buckets.front());
}

// Ranks by all four token kinds together, cache included. Equal totals fall back to the ascending
// key, which keeps rows from trading places between reloads.
void sortByTokensThenKey(std::vector<StatBucket>& buckets) {
  std::stable_sort(buckets.begin(), buckets.end(), [](const StatBucket& a, const StatBucket& b) {
    const std::int64_t ta = a.tokTotal(), tb = b.tokTotal();
    if (ta != tb) return ta > tb;
    return a.key < b.key;
  });
}

// Compares keys as text, which is right only while text order is day order: "2025-10-02" sorts
// above "2025-09-30" because of the zero padding.
void byKeyNewestFirst(std::vector<StatBucket>& buckets) {
  std::sort(buckets.begin(), buckets.end(),
            [](const StatBucket& a, const StatBucket& b) { return a.key > b.key; });
}

}  // namespace

StatsStore::StatsStore(EventsLog& log, std::string path, const WallClock& clock,
                       Calendar calendar, TextPicker texts)
    : log_(&log),
      path_(std::move(path)),
      clock_(&clock),
      calendar_(std::move(calendar)),
      texts_(std::move(texts)) {}

StatsStore::StatsStore(const WallClock& clock, Calendar calendar, TextPicker texts)
    : StatsStore(EventsLog::shared(), EventsLog::defaultPath(), clock, std::move(calendar),
                 std::move(texts)) {}

// Both checks are needed: an equal count alone could also come from a list with other texts. On
// nullopt adopt() keeps the present timeline, and with it the order already worked out.
std::optional<EventTimeline> StatsStore::read(EventsLog& log, const std::string& path,
                                              const UsageEvents& current) {
  // Titles stay in the log: the tab shows a page of them at a time.
  UsageEvents fresh = log.parse(path, EventsLog::Titles::leftInLog);
  // Nothing new since the last reload: the time order still holds.
  if (fresh.size() == current.size() && fresh.textOwner() == current.textOwner()) return std::nullopt;
  return EventTimeline(std::move(fresh));
}

void StatsStore::drop() {
  timeline_ = EventTimeline();
  log_->startOver();
}

std::string StatsStore::dayKey(double t) const {
  return datefmt::format(t, "yyyy-MM-dd", calendar_);
}

EventTimeline::Span StatsStore::filtered(TimeRange range) const {
  // A bound of 0 means the range has no start. It becomes INT64_MIN so that events with a negative
  // time stamp are not cut off.
  const std::int64_t lo = range.lowerBound(now(), calendar_);
  // Events stamped later than now belong to the current range too.
  return timeline_.between(lo == 0 ? INT64_MIN : lo, EventTimeline::kNoEnd);
}

StatBucket StatsStore::totals(TimeRange range) const { return overall(filtered(range), texts_); }

// None means the range has no previous period at all; a period without events gives a bucket of
// zeros instead.
std::optional<StatBucket> StatsStore::previousTotals(TimeRange range) const {
  const auto bounds = range.previousBounds(now(), calendar_);
  if (!bounds) return std::nullopt;
  const std::int64_t lo = bounds->lo;
  // An upper bound of INT64_MAX could not be told from "no end".
  const std::int64_t hi = std::min(bounds->hi, EventTimeline::kNoEnd - 1);
  // An empty or inverted period, possible after the clamp above, becomes the empty span 0 to 0.
  if (hi <= lo) return overall(timeline_.between(0, 0), texts_);
  return overall(timeline_.between(lo, hi), texts_);
}

std::vector<StatBucket> StatsStore::byDay(TimeRange range) const {
  std::vector<StatBucket> buckets = aggregate(filtered(range), BucketAggregator::Key::day, texts_);
  byKeyNewestFirst(buckets);
  return buckets;
}

std::vector<StatBucket> StatsStore::byProject(TimeRange range) const {
  std::vector<StatBucket> buckets =
      aggregate(filtered(range), BucketAggregator::Key::project, texts_);
  sortByTokensThenKey(buckets);
  return buckets;
}

std::vector<StatBucket> StatsStore::byModel(TimeRange range) const {
  std::vector<StatBucket> buckets =
      aggregate(filtered(range), BucketAggregator::Key::model, texts_, /*donesOnly=*/true);
  sortByTokensThenKey(buckets);
  return buckets;
}

TaskRuns StatsStore::sessions(TimeRange range) const {
  const EventTimeline::Span events = filtered(range);
  const UsageEvents& all = timeline_.events();
  RunPairing pairing;
  TaskListBuilder tasks;
  tasks.reserveFor(events);
  events.forEach([&](const UsageEvent& e, std::size_t index) {
    const auto at = static_cast<std::uint32_t>(index);
    if (e.isRun()) {
      pairing.run(e, at);
    } else if (e.isDone()) {
      // nextSlot() is read before this done is recorded, so the pairing remembers the slot with
      // the finished task. If a task finished with slot 3 and a follow-up run reopens it, the
      // follow-up's done comes back with `continues` set and `continuedSlot` 3, naming the entry
      // to extend.
      tasks.done(at, pairing.done(e, tasks.nextSlot()));
    }
  });
  return tasks.take(all);
}

// Groups by the date written in the log, not by the time stamp, and gives days without usage a
// zero entry.
std::vector<DayTokens> StatsStore::heatmap(std::int64_t days) const {
  std::vector<DayTokens> result;
  if (days <= 0) return result;
  // Each day text of the log is one handle; sum by handle, then look up by text.
  struct DaySum {
    // Borrowed from the events' own text, so it is valid only while the timeline is unchanged.
    std::string_view date;
    std::int64_t tok = 0;
  };
  std::unordered_map<const void*, DaySum> byHandle;
  timeline_.events().forEach([&](const UsageEvent& e) {
    if (!e.carriesUsage()) return;
    DaySum& sum = byHandle[e.dateText().identity()];
    sum.date = e.date();
    sum.tok = Tok::addSaturating(sum.tok, Tok::total(e));
  });
  std::unordered_map<std::string_view, std::int64_t> byDate;
  // emplace keeps the first sum for a date and adds nothing to it, so this relies on one handle
  // per day text.
  for (const auto& [handle, sum] : byHandle) byDate.emplace(sum.date, sum.tok);
  const double today = calendar_.startOfDay(now());
  // Capped so that the cast to int below fits. For 7 days this is 6, and k runs from 6 down to 0:
  // seven entries, today last.
  const std::int64_t first = std::min<std::int64_t>(days - 1, INT_MAX);
  result.reserve(static_cast<std::size_t>(first + 1));
  for (std::int64_t k = first; k >= 0; --k) {
    // Steps by calendar days, since a local day with a clock change is not 86,400 seconds long.
    const double day = calendar_.addDays(today, -static_cast<int>(k));
    const auto it = byDate.find(dayKey(day));
    result.push_back({day, it == byDate.end() ? 0 : it->second});
  }
  return result;
}

// Groups by the time stamp's local day, and only days with tokens appear. A reset in the middle of
// a day can give eight entries, as the window then starts and ends partway through the same
// weekday.
std::vector<DayTokens> StatsStore::weekQuotaDays(double resetsAt) const {
  std::map<std::string, DayTokens> byDay;  // "yyyy-MM-dd" keys sort as the days do
  timeline_.events().forEach([&](const UsageEvent& e) {
    if (!e.carriesUsage()) return;
    const auto ts = static_cast<double>(e.ts());
    // The start is included and the reset itself is not. The negated form also drops every event
    // when `resetsAt` is NaN.
    if (!(ts >= resetsAt - kWeekSeconds && ts < resetsAt)) return;
    const std::int64_t tok = Tok::total(e);
    if (tok <= 0) return;
    const double day = calendar_.startOfDay(ts);
    auto [it, added] = byDay.try_emplace(dayKey(day), DayTokens{day, 0});
    it->second.tok = Tok::addSaturating(it->second.tok, tok);
  });
  std::vector<DayTokens> result;
  result.reserve(byDay.size());
  for (auto& [key, entry] : byDay) result.push_back(entry);
  std::stable_sort(result.begin(), result.end(),
                   [](const DayTokens& a, const DayTokens& b) { return a.date < b.date; });
  return result;
}

ActivityBuckets StatsStore::chart(TimeRange range) const {
  const double t = now();
  switch (range) {
    case TimeRange::today: return ActivityBuckets::hours(t, calendar_);
    case TimeRange::week: return ActivityBuckets::weekdays(t, calendar_);
    case TimeRange::month: return ActivityBuckets::monthDays(t, calendar_);
    case TimeRange::all: break;
  }
  // The timeline's order gives the first event without a pass of its own.
  return ActivityBuckets::months(timeline_.events().empty(), timeline_.earliestTs(), t, calendar_);
}

std::vector<ActivityBar> StatsStore::activity(TimeRange range) const {
  ActivityBuckets bars = chart(range);
  if (range == TimeRange::all) {
    // Every event counts: file order spares the time-order index.
    timeline_.events().forEach([&](const UsageEvent& e) { bars.add(e); });
  } else {
    filtered(range).forEach([&](const UsageEvent& e, std::size_t) { bars.add(e); });
  }
  return bars.take(texts_);
}

RangeFigures StatsStore::rangeFigures(TimeRange range, RangeList list) const {
  using Key = BucketAggregator::Key;
  // Overall totals are one bucket: no key to look up.
  RangeFigures figures;
  // The totals are added up directly rather than through overall(), so the key has to be set here.
  figures.totals.key = "*";
  std::optional<BucketAggregator> grouped;
  switch (list) {
    case RangeList::day: grouped.emplace(Key::day, texts_); break;
    case RangeList::project: grouped.emplace(Key::project, texts_); break;
    case RangeList::model: grouped.emplace(Key::model, texts_); break;
    case RangeList::none:
    case RangeList::task: break;
  }
  ActivityBuckets bars = chart(range);
  RunPairing pairing;
  EventCosts costs;
  TaskListBuilder tasks;
  const EventTimeline::Span span = filtered(range);
  if (list == RangeList::task) tasks.reserveFor(span);
  span.forEach([&](const UsageEvent& e, std::size_t index) {
    BucketAggregator::DoneShare share;
    const auto at = static_cast<std::uint32_t>(index);
    if (e.isRun()) {
      share.continues = pairing.run(e, at);
    } else if (e.isDone()) {
      // Pairing runs for every list, since the totals need durations too. Without the task list
      // the builder stays empty and its slot goes unused: only the duration and `continues` are
      // read from the result.
      const RunPairing::Closed closed = pairing.done(e, tasks.nextSlot());
      share = {costs.cost(e), closed.duration, closed.continues};
      if (list == RangeList::task) tasks.done(at, closed);
      bars.add(e);
    } else if (e.carriesUsage()) {
      // Usage outside a run or done has a cost and a place in the chart, but closes no run and so
      // has no duration.
      share = {costs.cost(e), std::nullopt};
      bars.add(e);
    }
    // The totals take every event of the span, with an empty share where nothing was priced or
    // paired.
    BucketAggregator::addTo(figures.totals, e, share);
    if (!grouped) return;
    if (list != RangeList::model) {
      grouped->add(e, share);
    } else if (e.carriesUsage()) {
      // The model list is made of dones and agents alone: none of them closes a run there.
      grouped->add(e, {share.cost, std::nullopt});
    }
  });

  figures.activity = bars.take(texts_);
  if (grouped) {
    figures.buckets = grouped->take();
    // The same orders as byDay(), byProject() and byModel().
    if (list == RangeList::day) {
      byKeyNewestFirst(figures.buckets);
    } else {
      sortByTokensThenKey(figures.buckets);
    }
  }
  if (list == RangeList::task) figures.tasks = tasks.take(timeline_.events());
  return figures;
}

}  // namespace gp
