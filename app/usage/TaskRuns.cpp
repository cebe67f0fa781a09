#include "app/usage/TaskRuns.h"

#include "app/usage/Pricing.h"
#include "app/usage/RunPairing.h"
#include "app/usage/Tok.h"

namespace gp {

TaskRun TaskRuns::operator[](std::size_t i) const {
  const Entry entry = entries_[i];
  const UsageEvent& done = events_[entry.done];
  const UsageEvent* run = entry.run == kNoRun ? nullptr : &events_[entry.run];
  TaskRun task;
  task.ts = done.ts();
  task.project = done.project();
  task.durSec = run ? RunPairing::countedDuration(run->ts(), done.ts()).value_or(0) : 0;
  task.model = done.model();
  auto add = [&](const UsageEvent& d) {
    const std::int64_t in = d.countOr0(UsageEvent::kTokIn), out = d.countOr0(UsageEvent::kTokOut);
    const std::int64_t cw = d.countOr0(UsageEvent::kTokCacheW), cr = d.countOr0(UsageEvent::kTokCacheR);
    task.tokIn = Tok::addSaturating(task.tokIn, in);
    task.tokOut = Tok::addSaturating(task.tokOut, out);
    task.tokCacheW = Tok::addSaturating(task.tokCacheW, cw);
    task.tokCacheR = Tok::addSaturating(task.tokCacheR, cr);
    // Each turn at its own model's price.
    task.costUSD += Pricing::cost(in, out, cw, cr, d.model());
  };
  add(done);
  for (std::uint32_t link = entry.earlier; link != kNoLink; link = links_[link].next) {
    add(events_[links_[link].done]);
  }
  // The run names the task; a done's own title stands in when the run has none.
  const std::optional<std::string_view> title = run && run->title() ? run->title() : done.title();
  task.title = title && !title->empty() ? *title : task.project;
  task.texts = events_.textOwner();
  return task;
}

}  // namespace gp
