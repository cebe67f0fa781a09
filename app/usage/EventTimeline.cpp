#include "app/usage/EventTimeline.h"

#include <algorithm>
#include <numeric>

namespace gp {
namespace {

// An index sorted by insertion costs one step per event plus one per place an
// event moves back; past this many moves per event a merge sort is cheaper.
constexpr std::size_t kMaxMovesPerEvent = 16;

std::vector<std::uint32_t> timeOrder(const UsageEvents& events) {
  const std::size_t n = events.size();
  std::vector<std::int64_t> ts;
  ts.reserve(n);
  events.forEach([&](const UsageEvent& e) { ts.push_back(e.ts()); });
  std::vector<std::uint32_t> order(n);
  std::iota(order.begin(), order.end(), 0u);
  // Nearly sorted in practice: insertion keeps equal times in file order and
  // costs little while the events stray only a few places.
  std::size_t moves = 0;
  const std::size_t budget = n * kMaxMovesPerEvent;
  for (std::size_t i = 1; i < n && moves <= budget; ++i) {
    const std::uint32_t x = order[i];
    std::size_t j = i;
    while (j > 0 && ts[order[j - 1]] > ts[x]) {
      order[j] = order[j - 1];
      --j;
    }
    moves += i - j;
    order[j] = x;
  }
  if (moves > budget) {
    std::stable_sort(order.begin(), order.end(),
                     [&](std::uint32_t a, std::uint32_t b) { return ts[a] < ts[b]; });
  }
  return order;
}

}  // namespace

EventTimeline::EventTimeline(UsageEvents events) : events_(std::move(events)) {
  bool ascending = true;
  std::int64_t previous = INT64_MIN;
  events_.forEach([&](const UsageEvent& e) {
    ascending = ascending && e.ts() >= previous;
    previous = e.ts();
  });
  // Positions are 32 bits: four billion events are far beyond any log that
  // fits in memory.
  if (!ascending) order_ = std::make_shared<const std::vector<std::uint32_t>>(timeOrder(events_));
}

std::int64_t EventTimeline::tsAt(std::size_t position) const {
  return events_[order_ ? (*order_)[position] : position].ts();
}

std::size_t EventTimeline::firstAtOrAfter(std::int64_t ts) const {
  std::size_t lo = 0, hi = events_.size();
  while (lo < hi) {
    const std::size_t mid = lo + (hi - lo) / 2;
    if (tsAt(mid) < ts) {
      lo = mid + 1;
    } else {
      hi = mid;
    }
  }
  return lo;
}

EventTimeline::Span EventTimeline::between(std::int64_t lo, std::int64_t hi) const {
  const std::size_t first = firstAtOrAfter(lo);
  const std::size_t last = hi == kNoEnd ? events_.size() : firstAtOrAfter(hi);
  return Span(this, first, std::max(first, last));
}

}  // namespace gp
