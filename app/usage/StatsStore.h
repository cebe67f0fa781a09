#pragma once
// The Stats tab's view of the events log: a snapshot taken at reload() and
// the queries over it (totals, distributions, tasks, heatmap, week quota
// days, activity bars). The snapshot leaves the events' titles in the log
// (EventsLog::Titles::leftInLog): the task list reads back those it shows.
// Queries read the clock and the calendar at each call,
// keep nothing between calls and change nothing; one store is used on one
// thread.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/usage/ActivityBar.h"
#include "app/usage/ActivityBuckets.h"
#include "app/usage/DayTokens.h"
#include "app/usage/EventTimeline.h"
#include "app/usage/EventsLog.h"
#include "app/usage/RangeFigures.h"
#include "app/usage/StatBucket.h"
#include "app/usage/TaskRun.h"
#include "app/usage/TaskRuns.h"
#include "app/usage/TextPicker.h"
#include "app/usage/TimeRange.h"
#include "app/usage/UsageEvents.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/Clock.h"

namespace gp {

class StatsStore {
 public:
  // `log` and `clock` must outlive the store.
  StatsStore(EventsLog& log, std::string path, const WallClock& clock, Calendar calendar,
             TextPicker texts);
  // The process's shared log at its default path, texts in the interface
  // language.
  StatsStore(const WallClock& clock, Calendar calendar, TextPicker texts = interfaceTexts());

  static const std::string& logPath() { return EventsLog::defaultPath(); }
  // Every event decoded so far from the log at `path`, through `log`'s cache.
  static UsageEvents parse(const std::string& path, EventsLog& log = EventsLog::shared()) {
    return log.parse(path);
  }

  // Replaces the events with everything decoded from the log so far.
  void reload() { adopt(read(*log_, path_, events())); }
  // reload() in two steps, for a caller that reads on a worker queue: read()
  // touches no store (the log locks itself) and may run on any thread; it
  // gives nothing when the log holds no more than `current`. adopt() takes
  // what it read, on the store's own thread.
  static std::optional<EventTimeline> read(EventsLog& log, const std::string& path,
                                           const UsageEvents& current);
  void adopt(std::optional<EventTimeline> timeline) {
    if (timeline) timeline_ = std::move(*timeline);
  }
  const UsageEvents& events() const { return timeline_.events(); }
  // Drops the events and the log's cache, for a Stats tab no longer shown;
  // the next reload reads the whole log again.
  void drop();
  EventsLog& log() const { return *log_; }
  const std::string& path() const { return path_; }

  // For a changed time zone: later queries use this calendar.
  void setCalendar(Calendar calendar) { calendar_ = std::move(calendar); }
  const Calendar& calendar() const { return calendar_; }

  StatBucket totals(TimeRange range) const;
  std::optional<StatBucket> previousTotals(TimeRange range) const;
  std::vector<StatBucket> byDay(TimeRange range) const;      // newest day first
  std::vector<StatBucket> byProject(TimeRange range) const;  // most tokens first
  std::vector<StatBucket> byModel(TimeRange range) const;    // most tokens first
  TaskRuns sessions(TimeRange range) const;                  // newest first
  std::vector<DayTokens> heatmap(std::int64_t days) const;   // oldest first, ending today
  std::vector<DayTokens> weekQuotaDays(double resetsAt) const;
  std::vector<ActivityBar> activity(TimeRange range) const;
  // totals(range), activity(range) and the list's query, from one pass that
  // pairs and prices each event once.
  RangeFigures rangeFigures(TimeRange range, RangeList list) const;

  // The "yyyy-MM-dd" text of the local day of t, as the log's "date" field.
  std::string dayKey(double t) const;

 private:
  // The events of the range, in ascending ts order (equal ts in file order).
  EventTimeline::Span filtered(TimeRange range) const;
  double now() const { return clock_->now(); }
  // The empty bars of the range's chart.
  ActivityBuckets chart(TimeRange range) const;

  EventsLog* log_;
  std::string path_;
  const WallClock* clock_;
  Calendar calendar_;
  TextPicker texts_;
  EventTimeline timeline_;
};

}  // namespace gp
