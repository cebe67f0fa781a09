/*
 * Each chart is made in one pass: a bucket layout is chosen for the period, every event is offered
 * to it, and the labelled bars are taken. The hours, weekdays and month days charts walk a span
 * handed in by the caller, while the months chart walks the whole timeline.
 */
#include "app/usage/ActivitySeries.h"

namespace gp {
namespace {

// Takes the buckets by value because take() moves the bars out of them: a set of buckets serves
// one chart.
std::vector<ActivityBar> fill(ActivityBuckets buckets, const EventTimeline::Span& events,
                              const TextPicker& texts) {
  events.forEach([&](const UsageEvent& e, std::size_t) { buckets.add(e); });
  return buckets.take(texts);
}

}  // namespace

std::vector<ActivityBar> ActivitySeries::hours(const EventTimeline::Span& events, double now,
                                               const Calendar& calendar,
                                               const TextPicker& texts) {
  return fill(ActivityBuckets::hours(now, calendar), events, texts);
}

std::vector<ActivityBar> ActivitySeries::weekdays(const EventTimeline::Span& events, double now,
                                                  const Calendar& calendar,
                                                  const TextPicker& texts) {
  return fill(ActivityBuckets::weekdays(now, calendar), events, texts);
}

std::vector<ActivityBar> ActivitySeries::monthDays(const EventTimeline::Span& events, double now,
                                                   const Calendar& calendar,
                                                   const TextPicker& texts) {
  return fill(ActivityBuckets::monthDays(now, calendar), events, texts);
}

std::vector<ActivityBar> ActivitySeries::months(const EventTimeline& timeline, double now,
                                                const Calendar& calendar,
                                                const TextPicker& texts) {
  const UsageEvents& events = timeline.events();
  // The empty flag goes along because months() tests it before it looks at the earliest time
  // stamp.
  ActivityBuckets buckets =
      ActivityBuckets::months(events.empty(), timeline.earliestTs(), now, calendar);
  events.forEach([&](const UsageEvent& e) { buckets.add(e); });
  return buckets.take(texts);
}

}  // namespace gp
