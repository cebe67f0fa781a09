// Every Stats tab query over a fixed log (runs and dones on several
// terminals, lines out of time order, equal times, runs that never finish,
// other event words, a day text that is no day) against the plain reading of
// the rules: filter, stable sort, one pass with maps. The store's own
// computation takes shortcuts (file order when it is sorted, binary search
// for a range, lists made when read), and this table shows they change
// nothing.
#include <algorithm>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/usage/Pricing.h"
#include "app/usage/StatsStore.h"
#include "app/usage/Tok.h"
#include "tests/usage/UsageTestSupport.h"

namespace gp {
namespace {

using usagetest::FixedClock;
using usagetest::kBerlinRule;

using Events = std::vector<UsageEventFields>;

// Any event other than "done" is worth 0, even if it carries token fields. A missing count adds 0,
// and the sum stops at the 64-bit limit instead of wrapping.
std::int64_t tokens(const UsageEventFields& e) {
  if (e.event != "done") return 0;
  std::int64_t sum = 0;
  for (const auto& c : {e.tok_in, e.tok_out, e.tok_cache_w, e.tok_cache_r}) sum = Tok::addSaturating(sum, c.value_or(0));
  return sum;
}
// An absent terminal and an empty one are treated alike: such events take no part in pairing.
bool terminal(const UsageEventFields& e) { return e.tty && !e.tty->empty(); }

// The reading of the rules, written for clarity.
struct Reference {
  // Kept in file order, unsorted. That order decides between events of the same second, so the
  // queries sort copies and leave this alone.
  Events all;
  // Must be set to the same moment as the store's clock before any query, since every range is
  // worked out from it.
  double now;
  Calendar calendar;
  TextPicker texts = englishTexts();

  // Keeps lo <= ts < hi. Without hi there is no upper limit, so events stamped later than now stay
  // in.
  Events sortedWhere(std::int64_t lo, std::optional<std::int64_t> hi) const {
    Events out;
    for (const auto& e : all) {
      if (e.ts >= lo && (!hi || e.ts < *hi)) out.push_back(e);
    }
    // The sort has to be stable: when a run and a done share a second, their file order decides
    // whether they pair (run first) or not (done first).
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.ts < b.ts; });
    return out;
  }
  Events filtered(TimeRange range) const {
    const std::int64_t lo = range.lowerBound(now, calendar);
    // A lower bound of 0 means no limit here. It becomes INT64_MIN so that events stamped before
    // 1970 are kept too.
    return sortedWhere(lo == 0 ? INT64_MIN : lo, std::nullopt);
  }

  // Expects events already sorted by time. Buckets are split by key, but the open runs are shared
  // by all of them, so a run in one bucket can be closed by a done in another; the duration then
  // goes to the done's bucket. A run from 23:50 to 00:10 grouped by day gives the first day the
  // run and the second day the 1,200 seconds. Any event, even one that is neither run nor done,
  // creates its bucket.
  template <typename Key>
  std::vector<StatBucket> aggregate(const Events& events, Key key) const {
    std::map<std::string, StatBucket> buckets;
    std::vector<std::string> order;
    std::map<std::string, std::int64_t> open;
    for (const auto& e : events) {
      const std::string k = key(e);
      // The check has to come before buckets[k], which inserts the key. The order of first
      // appearance is kept here because the map itself sorts by key.
      if (!buckets.count(k)) order.push_back(k);
      StatBucket& b = buckets[k];
      b.key = k;
      if (e.event == "run") {
        ++b.runs;
        // A second run on the same terminal overwrites the first, so a done is measured from the
        // newest run.
        if (terminal(e)) open[*e.tty] = e.ts;
      } else if (e.event == "done") {
        ++b.done;
        b.tokIn += e.tok_in.value_or(0);
        b.tokOut += e.tok_out.value_or(0);
        b.tokCacheW += e.tok_cache_w.value_or(0);
        b.tokCacheR += e.tok_cache_r.value_or(0);
        b.costUSD += Pricing::cost(e.tok_in.value_or(0), e.tok_out.value_or(0), e.tok_cache_w.value_or(0),
                                   e.tok_cache_r.value_or(0), e.model);
        if (terminal(e) && open.count(*e.tty)) {
          const std::int64_t d = e.ts - open[*e.tty];
          // A gap of 0 counts as a paired task of no length; a negative gap, or one of 86,400
          // seconds or more, adds neither duration nor pair.
          if (d >= 0 && d < 86'400) {
            b.durSec += d;
            ++b.pairedTasks;
          }
          // Erased even when the gap did not count. Otherwise a later done on this terminal would
          // pair with a run that has already ended.
          open.erase(*e.tty);
        }
      }
    }
    std::vector<StatBucket> out;
    for (const auto& k : order) out.push_back(buckets[k]);
    return out;
  }
  // Most tokens first, equal totals by key in byte order, so the result does not depend on the
  // order in which the buckets appeared.
  static void byTokens(std::vector<StatBucket>& b) {
    std::stable_sort(b.begin(), b.end(), [](const StatBucket& x, const StatBucket& y) {
      return x.tokTotal() != y.tokTotal() ? x.tokTotal() > y.tokTotal() : x.key < y.key;
    });
  }
  // A constant key gathers everything in one bucket. No events means no bucket at all, so an empty
  // period gets a zero one with the same "*" key.
  StatBucket one(const Events& events) const {
    auto b = aggregate(events, [](const auto&) { return std::string("*"); });
    if (b.empty()) {
      StatBucket zero;
      zero.key = "*";
      return zero;
    }
    return b.front();
  }

  StatBucket totals(TimeRange r) const { return one(filtered(r)); }
  // The pairing sees only events inside the previous period: a run that began before it cannot
  // pair with a done in it. There is no value for a range without a previous period.
  std::optional<StatBucket> previousTotals(TimeRange r) const {
    const auto bounds = r.previousBounds(now, calendar);
    if (!bounds) return std::nullopt;
    return one(sortedWhere(bounds->lo, bounds->hi));
  }
  // Groups by the date text written in the log, not by the timestamp. Comparing keys as text puts
  // the newest first because yyyy-MM-dd sorts like the dates it names.
  std::vector<StatBucket> byDay(TimeRange r) const {
    auto b = aggregate(filtered(r), [](const auto& e) { return e.date; });
    std::stable_sort(b.begin(), b.end(), [](const auto& x, const auto& y) { return x.key > y.key; });
    return b;
  }
  std::vector<StatBucket> byProject(TimeRange r) const {
    auto b = aggregate(filtered(r), [](const auto& e) { return e.project; });
    byTokens(b);
    return b;
  }
  // Only dones are passed on, so the buckets of this query have no runs, no durations and no
  // paired tasks. Grouping is by display name, which lets several model ids fall into one bucket
  // and makes the key depend on the language.
  std::vector<StatBucket> byModel(TimeRange r) const {
    Events dones;
    for (const auto& e : filtered(r)) {
      if (e.event == "done") dones.push_back(e);
    }
    auto b = aggregate(dones, [&](const auto& e) { return Pricing::displayName(e.model, texts); });
    byTokens(b);
    return b;
  }
  // One task per done, with or without a run. The title comes from the closed run if that has one,
  // else from the done; if the title found is missing or empty, the project name stands in. A run
  // title that is present but empty therefore leads straight to the project, not to the done's
  // title.
  std::vector<TaskRun> sessions(TimeRange r) const {
    std::vector<TaskRun> out;
    std::map<std::string, UsageEventFields> open;
    for (const auto& e : filtered(r)) {
      if (e.event == "run" && terminal(e)) open[*e.tty] = e;
      if (e.event != "done") continue;
      TaskRun t;
      t.ts = e.ts;
      t.project = keep(e.project);
      t.tokIn = e.tok_in.value_or(0);
      t.tokOut = e.tok_out.value_or(0);
      t.tokCacheW = e.tok_cache_w.value_or(0);
      t.tokCacheR = e.tok_cache_r.value_or(0);
      t.costUSD = Pricing::cost(t.tokIn, t.tokOut, t.tokCacheW, t.tokCacheR, e.model);
      if (e.model) t.model = keep(*e.model);
      std::optional<std::string> title;
      if (terminal(e) && open.count(*e.tty)) {
        // A copy, because the erase on the next line destroys the stored event while its time and
        // title are still needed.
        const UsageEventFields run = open[*e.tty];
        open.erase(*e.tty);
        const std::int64_t d = e.ts - run.ts;
        // A gap outside the day limit gives duration 0, but the run is still closed and its title
        // still used.
        t.durSec = d >= 0 && d < 86'400 ? d : 0;
        title = run.title;
      }
      if (!title) title = e.title;
      t.title = keep(title && !title->empty() ? *title : e.project);
      out.push_back(t);
    }
    // Newest first. Tasks of the same second keep the order they had, which is file order;
    // reversing the list instead would swap them.
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.ts > b.ts; });
    return out;
  }
  // Looks at the whole log, not at a range, and adds up by date text. A text that names none of
  // the days asked for is simply never looked up. The result runs from the oldest day to today and
  // has an entry for every day, with 0 where nothing was logged.
  std::vector<DayTokens> heatmap(int days) const {
    std::map<std::string, std::int64_t> byDate;
    for (const auto& e : all) byDate[e.date] += tokens(e);
    std::vector<DayTokens> out;
    const double today = calendar.startOfDay(now);
    for (int k = days - 1; k >= 0; --k) {
      // Steps by calendar days and not by 86,400 seconds, so that each entry stays on local
      // midnight across a clock change.
      const double d = calendar.addDays(today, -k);
      const auto it = byDate.find(datefmt::format(d, "yyyy-MM-dd", calendar));
      out.push_back({d, it == byDate.end() ? 0 : it->second});
    }
    return out;
  }
  // Covers the seven days (604,800 seconds) before r, with the start included and r itself left
  // out. Unlike the heatmap it finds the day from the timestamp, and days without tokens are
  // absent. The map's key order makes the result oldest first.
  std::vector<DayTokens> weekQuotaDays(double r) const {
    std::map<double, std::int64_t> days;
    for (const auto& e : all) {
      const auto ts = static_cast<double>(e.ts);
      if (e.event == "done" && ts >= r - 604'800 && ts < r && tokens(e) > 0) days[calendar.startOfDay(ts)] += tokens(e);
    }
    std::vector<DayTokens> out;
    for (const auto& [d, t] : days) out.push_back({d, t});
    return out;
  }
  // The bar values of each range.
  std::vector<std::int64_t> activity(TimeRange r) const {
    std::vector<double> bounds;
    if (r == TimeRange::today) {
      const double d = calendar.startOfDay(now);
      for (int h = 0; h <= 24; ++h) bounds.push_back(h < 24 ? d + 3600.0 * h : calendar.addDays(d, 1));
      // A day with a clock change has 23 or 25 hours: bar by the hour read off the clock instead.
      std::vector<std::int64_t> bars(24);
      for (const auto& e : filtered(r)) {
        const auto ts = static_cast<double>(e.ts);
        // The filter has no upper limit, so events stamped tomorrow or later must be kept out
        // here; their hour would otherwise add to today's bars.
        if (ts >= d && ts < calendar.addDays(d, 1)) bars[static_cast<std::size_t>(calendar.parts(ts).hour)] += tokens(e);
      }
      return bars;
    }
    if (r == TimeRange::week) {
      const double d = calendar.startOfDay(static_cast<double>(TimeRange(TimeRange::week).lowerBound(now, calendar)));
      // Eight bounds make seven bars, Monday to Sunday, including days still to come.
      for (int i = 0; i <= 7; ++i) bounds.push_back(calendar.startOfDay(calendar.addDays(d, i)));
    } else if (r == TimeRange::month) {
      const auto d = static_cast<double>(TimeRange(TimeRange::month).lowerBound(now, calendar));
      // The first day of the next month is included as the closing bound: a month of 28 days gives
      // 29 bounds and 28 bars.
      for (double x = d; x <= calendar.addMonths(d, 1); x = calendar.addDays(x, 1)) bounds.push_back(x);
    } else {
      std::int64_t first = INT64_MAX;
      // Every event counts for the first month, not only those with tokens, so the chart may open
      // with bars of 0. The log must not be empty, or first would stay at INT64_MAX.
      for (const auto& e : all) first = std::min(first, e.ts);
      for (double x = calendar.startOfMonth(static_cast<double>(first)); x <= calendar.addMonths(calendar.startOfMonth(now), 1);
           x = calendar.addMonths(x, 1)) {
        bounds.push_back(x);
      }
    }
    // A bar lies between two neighbouring bounds, so there is one bar fewer than bounds.
    std::vector<std::int64_t> bars(bounds.size() - 1);
    for (const auto& e : (r == TimeRange::all ? all : filtered(r))) {
      for (std::size_t i = 0; i + 1 < bounds.size(); ++i) {
        const auto ts = static_cast<double>(e.ts);
        // Half-open, so an event exactly on a bound belongs to the later bar alone. Events outside
        // all the bounds, such as those stamped next month, reach no bar.
        if (ts >= bounds[i] && ts < bounds[i + 1]) bars[i] += tokens(e);
      }
    }
    return bars;
  }

  // The texts the tasks' views point to; grows without moving them.
  std::string_view keep(const std::string& text) const { return texts_.emplace_back(text); }
  // Mutable because the const queries add to it. The tasks returned by sessions() can be read only
  // as long as this object lives.
  mutable std::deque<std::string> texts_;
};

}  // namespace

// Readable failures.
void PrintTo(const TaskRun& t, std::ostream* os) {
  *os << "{ts " << t.ts << ", \"" << t.title << "\", " << t.project << ", dur " << t.durSec << ", tok "
      << t.tokIn << "/" << t.tokOut << "/" << t.tokCacheW << "/" << t.tokCacheR << ", $" << t.costUSD << ", "
      << t.model.value_or("-") << "}";
}

namespace {

// Costs are sums of doubles, and adding in another order may change the last bits, so they get a
// tolerance: 1e-9 up to a cost of 1, and in proportion above it (5e-8 for a cost of 50). All other
// fields must match exactly, as must the order of the buckets.
void expectSameBuckets(const std::vector<StatBucket>& got, const std::vector<StatBucket>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    StatBucket g = got[i], w = want[i];
    EXPECT_NEAR(g.costUSD, w.costUSD, 1e-9 * std::max(1.0, w.costUSD)) << w.key;
    // Setting both costs to 0 takes them out of the exact comparison below, which covers the whole
    // bucket.
    g.costUSD = w.costUSD = 0;
    EXPECT_EQ(g, w) << i;
  }
}

// Runs each query at several moments, because the ranges move with the clock and different events
// fall at their edges. The reference gets its events from the same parser as the store, so this
// checks the queries, not the parsing.
TEST(StatsQueriesReference, EveryQueryMatchesThePlainComputation) {
  usagetest::TempDir dir;
  const std::string path = usagetest::copyMixedLog(dir);
  ASSERT_FALSE(path.empty());
  EventsLog log;
  const Calendar calendar(kBerlinRule);
  // The 0 is a placeholder for now; the loop sets it before the first query.
  Reference ref{log.parse(path).fields(), 0, calendar};
  ASSERT_GT(ref.all.size(), 1000u);

  FixedClock clock;
  StatsStore store(log, path, clock, calendar, englishTexts());
  store.reload();
  for (const double now : usagetest::mixedLogMoments(calendar)) {
    SCOPED_TRACE("now " + datefmt::format(now, "yyyy-MM-dd HH:mm", calendar));
    clock.set(now);
    // The store reads the clock and the reference reads its own field. Both must move together, or
    // the two sides would answer for different ranges.
    ref.now = now;
    for (const TimeRange range : TimeRange::allCases()) {
      SCOPED_TRACE("range " + std::to_string(range.rawValue()));
      expectSameBuckets({store.totals(range)}, {ref.totals(range)});
      const auto previous = store.previousTotals(range);
      // Has to stop the test on a mismatch, since the next line reads both values once the store's
      // is present.
      ASSERT_EQ(previous.has_value(), ref.previousTotals(range).has_value());
      if (previous) expectSameBuckets({*previous}, {*ref.previousTotals(range)});
      expectSameBuckets(store.byDay(range), ref.byDay(range));
      expectSameBuckets(store.byProject(range), ref.byProject(range));
      expectSameBuckets(store.byModel(range), ref.byModel(range));

      const TaskRuns tasks = store.sessions(range);
      const std::vector<TaskRun> want = ref.sessions(range);
      // The loop below indexes want by the position in tasks, so unequal sizes must end the test
      // here.
      ASSERT_EQ(tasks.size(), want.size());
      std::size_t i = 0;
      for (const TaskRun& t : tasks) {
        EXPECT_EQ(t, want[i]) << "task " << i << " at " << want[i].ts;
        ++i;
      }

      std::vector<std::int64_t> values;
      for (const ActivityBar& bar : store.activity(range)) values.push_back(bar.value);
      EXPECT_EQ(values, ref.activity(range));
    }
    EXPECT_EQ(store.heatmap(182), ref.heatmap(182));
    EXPECT_EQ(store.weekQuotaDays(now), ref.weekQuotaDays(now));
    // A reset 20 days back, whose window covers the time from 27 to 20 days before now. It has
    // events after it as well as before, so the upper edge is tested too.
    EXPECT_EQ(store.weekQuotaDays(now - 20 * 86'400.0), ref.weekQuotaDays(now - 20 * 86'400.0));
  }
}

}  // namespace
}  // namespace gp
