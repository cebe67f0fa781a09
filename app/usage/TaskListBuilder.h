#pragma once
// Collects the task list of a pass over events in ascending time order: one
// entry per "done" that finishes a task, and, when a follow-up's done
// continues a task, that task's entry moved to the end with the new done.
#include <cstdint>
#include <vector>

#include "app/usage/EventTimeline.h"
#include "app/usage/RunPairing.h"
#include "app/usage/TaskRuns.h"
#include "app/usage/UsageEvents.h"

namespace gp {

class TaskListBuilder {
 public:
  // Room for an entry per done of `span`: the list of a long range is the
  // largest thing the Stats tab holds, and sized once it takes no more than
  // its entries (growing would double it).
  void reserveFor(const EventTimeline::Span& span);
  // The slot to hand RunPairing::done for the next done.
  std::uint32_t nextSlot() const { return static_cast<std::uint32_t>(entries_.size()); }
  // The done at snapshot index `index`, as the pairing closed it with nextSlot().
  void done(std::uint32_t index, const RunPairing::Closed& closed);
  // The tasks newest first (equal times in file order).
  TaskRuns take(const UsageEvents& all);

 private:
  static constexpr std::uint32_t kGone = UINT32_MAX;
  std::vector<TaskRuns::Entry> entries_;
  std::vector<TaskRuns::Link> links_;
  bool anyGone_ = false;
};

}  // namespace gp
