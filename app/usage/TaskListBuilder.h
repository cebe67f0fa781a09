#pragma once
// Collects the task list of a pass over events in ascending time order: one
// entry per "done" that finishes a task, and, when a follow-up's done
// continues a task, that task's entry moved to the end with the new done.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "app/usage/RunPairing.h"
#include "app/usage/TaskRuns.h"
#include "app/usage/UsageEvents.h"

namespace gp {

class TaskListBuilder {
 public:
  // Room for this many dones' entries.
  void reserve(std::size_t dones) { entries_.reserve(dones); }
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
