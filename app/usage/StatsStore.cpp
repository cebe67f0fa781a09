#include "app/usage/StatsStore.h"

#include <algorithm>
#include <climits>
#include <map>
#include <string_view>
#include <unordered_map>

#include "app/usage/ActivitySeries.h"
#include "app/usage/BucketAggregator.h"
#include "app/usage/EventCosts.h"
#include "app/usage/RunPairing.h"
#include "app/usage/Tok.h"
#include "platform/foundation/DateFormat.h"

namespace gp {
namespace {

constexpr double kWeekSeconds = 604'800;

std::vector<StatBucket> aggregate(const EventTimeline::Span& events, BucketAggregator::Key key,
                                  const TextPicker& texts, bool donesOnly = false) {
  BucketAggregator aggregator(key, texts);
  events.forEach([&](const UsageEvent& e, std::size_t) {
    if (!donesOnly || e.isDone()) aggregator.add(e);
  });
  return aggregator.take();
}

StatBucket overall(const EventTimeline::Span& events, const TextPicker& texts) {
  std::vector<StatBucket> buckets = aggregate(events, BucketAggregator::Key::all, texts);
  if (buckets.empty()) {
    StatBucket zero;
    zero.key = "*";
    return zero;
  }
  return std::move(buckets.front());
}

void sortByTokensThenKey(std::vector<StatBucket>& buckets) {
  std::stable_sort(buckets.begin(), buckets.end(), [](const StatBucket& a, const StatBucket& b) {
    const std::int64_t ta = a.tokTotal(), tb = b.tokTotal();
    if (ta != tb) return ta > tb;
    return a.key < b.key;
  });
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

void StatsStore::reload() {
  UsageEvents fresh = log_->parse(path_);
  // Nothing new since the last reload: the time order still holds.
  const UsageEvents& current = timeline_.events();
  if (fresh.size() == current.size() && fresh.textOwner() == current.textOwner()) return;
  timeline_ = EventTimeline(std::move(fresh));
}

std::string StatsStore::dayKey(double t) const {
  return datefmt::format(t, "yyyy-MM-dd", calendar_);
}

EventTimeline::Span StatsStore::filtered(TimeRange range) const {
  const std::int64_t lo = range.lowerBound(now(), calendar_);
  // Events stamped later than now belong to the current range too.
  return timeline_.between(lo == 0 ? INT64_MIN : lo, EventTimeline::kNoEnd);
}

StatBucket StatsStore::totals(TimeRange range) const { return overall(filtered(range), texts_); }

std::optional<StatBucket> StatsStore::previousTotals(TimeRange range) const {
  const auto bounds = range.previousBounds(now(), calendar_);
  if (!bounds) return std::nullopt;
  const std::int64_t lo = bounds->lo;
  // An upper bound of INT64_MAX could not be told from "no end".
  const std::int64_t hi = std::min(bounds->hi, EventTimeline::kNoEnd - 1);
  if (hi <= lo) return overall(timeline_.between(0, 0), texts_);
  return overall(timeline_.between(lo, hi), texts_);
}

std::vector<StatBucket> StatsStore::byDay(TimeRange range) const {
  std::vector<StatBucket> buckets = aggregate(filtered(range), BucketAggregator::Key::day, texts_);
  std::sort(buckets.begin(), buckets.end(),
            [](const StatBucket& a, const StatBucket& b) { return a.key > b.key; });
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
  std::vector<TaskRuns::Entry> tasks;
  events.forEach([&](const UsageEvent& e, std::size_t index) {
    if (e.isRun()) {
      pairing.run(e, static_cast<std::uint32_t>(index));
    } else if (e.isDone()) {
      const RunPairing::Closed closed = pairing.done(e);
      tasks.push_back({static_cast<std::uint32_t>(index), closed.run ? closed.runTag : TaskRuns::kNoRun});
    }
  });
  // Newest first; tasks with equal times keep their file order.
  std::reverse(tasks.begin(), tasks.end());
  for (auto first = tasks.begin(); first != tasks.end();) {
    const std::int64_t ts = all[first->done].ts();
    auto last = std::find_if(first + 1, tasks.end(),
                             [&](const TaskRuns::Entry& t) { return all[t.done].ts() != ts; });
    std::reverse(first, last);
    first = last;
  }
  return TaskRuns(all, std::move(tasks));
}

std::vector<DayTokens> StatsStore::heatmap(std::int64_t days) const {
  std::vector<DayTokens> result;
  if (days <= 0) return result;
  // Each day text of the log is one handle; sum by handle, then look up by text.
  struct DaySum {
    std::string_view date;
    std::int64_t tok = 0;
  };
  std::unordered_map<const void*, DaySum> byHandle;
  timeline_.events().forEach([&](const UsageEvent& e) {
    if (!e.isDone()) return;
    DaySum& sum = byHandle[e.dateText().identity()];
    sum.date = e.date();
    sum.tok = Tok::addSaturating(sum.tok, Tok::total(e));
  });
  std::unordered_map<std::string_view, std::int64_t> byDate;
  for (const auto& [handle, sum] : byHandle) byDate.emplace(sum.date, sum.tok);
  const double today = calendar_.startOfDay(now());
  const std::int64_t first = std::min<std::int64_t>(days - 1, INT_MAX);
  result.reserve(static_cast<std::size_t>(first + 1));
  for (std::int64_t k = first; k >= 0; --k) {
    const double day = calendar_.addDays(today, -static_cast<int>(k));
    const auto it = byDate.find(dayKey(day));
    result.push_back({day, it == byDate.end() ? 0 : it->second});
  }
  return result;
}

std::vector<DayTokens> StatsStore::weekQuotaDays(double resetsAt) const {
  std::map<std::string, DayTokens> byDay;  // "yyyy-MM-dd" keys sort as the days do
  timeline_.events().forEach([&](const UsageEvent& e) {
    if (!e.isDone()) return;
    const auto ts = static_cast<double>(e.ts());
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

std::vector<ActivityBar> StatsStore::activity(TimeRange range) const {
  const double t = now();
  switch (range) {
    case TimeRange::today:
      return ActivitySeries::hours(filtered(range), t, calendar_, texts_);
    case TimeRange::week:
      return ActivitySeries::weekdays(filtered(range), t, calendar_, texts_);
    case TimeRange::month:
      return ActivitySeries::monthDays(filtered(range), t, calendar_, texts_);
    case TimeRange::all:
      break;
  }
  return ActivitySeries::months(timeline_, t, calendar_, texts_);
}

}  // namespace gp
