#include "app/usage/TaskRuns.h"

#include "app/usage/Pricing.h"
#include "app/usage/RunPairing.h"

namespace gp {

TaskRun TaskRuns::operator[](std::size_t i) const {
  const Entry entry = entries_[i];
  const UsageEvent& done = events_[entry.done];
  const UsageEvent* run = entry.run == kNoRun ? nullptr : &events_[entry.run];
  TaskRun task;
  task.ts = done.ts();
  task.project = done.project();
  task.durSec = run ? RunPairing::countedDuration(run->ts(), done.ts()).value_or(0) : 0;
  task.tokIn = done.countOr0(UsageEvent::kTokIn);
  task.tokOut = done.countOr0(UsageEvent::kTokOut);
  task.tokCacheW = done.countOr0(UsageEvent::kTokCacheW);
  task.tokCacheR = done.countOr0(UsageEvent::kTokCacheR);
  task.costUSD = Pricing::cost(task.tokIn, task.tokOut, task.tokCacheW, task.tokCacheR, done.model());
  task.model = done.model();
  // The run names the task; a done's own title stands in when the run has none.
  const std::optional<std::string_view> title = run && run->title() ? run->title() : done.title();
  task.title = title && !title->empty() ? *title : task.project;
  task.texts = events_.textOwner();
  return task;
}

}  // namespace gp
