#include "app/usage/TaskListBuilder.h"

#include <algorithm>
#include <cstddef>

namespace gp {

void TaskListBuilder::reserveFor(const EventTimeline::Span& span) {
  std::size_t dones = 0;
  span.forEach([&](const UsageEvent& e, std::size_t) { dones += e.isDone(); });
  entries_.reserve(dones);
}

void TaskListBuilder::done(std::uint32_t index, const RunPairing::Closed& closed) {
  const std::uint32_t run = closed.run ? closed.runTag : TaskRuns::kNoRun;
  if (!closed.continues) {
    entries_.push_back({index, run});
    return;
  }
  // The continued task now ends here: it moves to the end, which keeps the
  // entries in the order of their last dones.
  TaskRuns::Entry& before = entries_[closed.continuedSlot];
  links_.push_back({before.done, before.earlier});
  const auto link = static_cast<std::uint32_t>(links_.size() - 1);
  const std::uint32_t firstRun = before.run;
  before.done = kGone;
  anyGone_ = true;
  entries_.push_back({index, firstRun, link});
}

TaskRuns TaskListBuilder::take(const UsageEvents& all) {
  if (anyGone_) {
    std::erase_if(entries_, [](const TaskRuns::Entry& e) { return e.done == kGone; });
  }
  // Collected in ascending time order; newest first keeps equal times in file order.
  std::reverse(entries_.begin(), entries_.end());
  for (auto first = entries_.begin(); first != entries_.end();) {
    const std::int64_t ts = all[first->done].ts();
    auto last = std::find_if(first + 1, entries_.end(),
                             [&](const TaskRuns::Entry& t) { return all[t.done].ts() != ts; });
    std::reverse(first, last);
    first = last;
  }
  TaskRuns runs(all, std::move(entries_), std::move(links_));
  entries_.clear();
  links_.clear();
  anyGone_ = false;
  return runs;
}

}  // namespace gp
