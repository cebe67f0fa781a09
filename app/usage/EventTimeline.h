#pragma once
// A store's events in ascending time order (equal times in file order), with
// the events of a time range found by binary search. The writer appends in
// time order, so the order is usually the file's own and costs nothing; a log
// whose times go back now and then (parallel writers, a clock set back) gets
// an index of positions, worked out once per snapshot.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "app/usage/UsageEvents.h"

namespace gp {

class EventTimeline {
 public:
  // "No upper bound" for between().
  static constexpr std::int64_t kNoEnd = INT64_MAX;

  EventTimeline() = default;
  explicit EventTimeline(UsageEvents events);

  const UsageEvents& events() const { return events_; }

  // Events at positions [first, last) of the time order.
  class Span {
   public:
    std::size_t size() const { return last_ - first_; }
    bool empty() const { return first_ == last_; }
    // f(event, index of the event in the snapshot), in time order.
    template <typename F>
    void forEach(F&& f) const {
      const UsageEvents& events = timeline_->events_;
      const std::vector<std::uint32_t>* order = timeline_->order_.get();
      if (!order) {
        std::size_t index = first_;
        events.forEachIn(first_, last_, [&](const UsageEvent& e) { f(e, index++); });
        return;
      }
      for (std::size_t p = first_; p < last_; ++p) {
        const std::uint32_t index = (*order)[p];
        f(events[index], static_cast<std::size_t>(index));
      }
    }

   private:
    friend class EventTimeline;
    Span(const EventTimeline* timeline, std::size_t first, std::size_t last)
        : timeline_(timeline), first_(first), last_(last) {}
    const EventTimeline* timeline_;
    std::size_t first_, last_;
  };

  Span all() const { return Span(this, 0, events_.size()); }
  // Events with lo <= ts < hi; hi == kNoEnd includes every later time.
  Span between(std::int64_t lo, std::int64_t hi) const;

  // The earliest time stamp; 0 without events.
  std::int64_t earliestTs() const { return events_.empty() ? 0 : tsAt(0); }

 private:
  std::int64_t tsAt(std::size_t position) const;
  std::size_t firstAtOrAfter(std::int64_t ts) const;

  UsageEvents events_;
  // Snapshot positions in time order; null when that is the file order.
  std::shared_ptr<const std::vector<std::uint32_t>> order_;
};

}  // namespace gp
