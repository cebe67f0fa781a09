/*
 * Builds full TaskRun records on demand from a task list's compact index entries. untitled() adds
 * up a task's dones and picks the event that names it; operator[] and page() then fill in the
 * title, from that event or, when titles stayed in the log, through one reader for the whole page.
 * With logged titles operator[] goes through page(), and without them page() goes through
 * operator[], so the two never call each other in a circle.
 */
#include "app/usage/TaskRuns.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "app/usage/LoggedTitles.h"
#include "app/usage/Pricing.h"
#include "app/usage/RunPairing.h"
#include "app/usage/Tok.h"

namespace gp {

namespace {

// The texts of tasks whose titles were read back: the titles themselves and
// the event list's own texts, which the other views point into.
struct ReadBackTexts {
  std::shared_ptr<const void> events;
  std::vector<std::string> titles;
};

// An empty title counts as missing. The task keeps only a view, so the title's storage must
// outlive it.
void name(TaskRun& task, const std::optional<std::string_view>& title) {
  task.title = title && !title->empty() ? *title : task.project;
}

}  // namespace

TaskRun TaskRuns::untitled(std::size_t i, const UsageEvent*& named) const {
  const Entry entry = entries_[i];
  const UsageEvent& done = events_[entry.done];
  const UsageEvent* run = entry.run == kNoRun ? nullptr : &events_[entry.run];
  TaskRun task;
  task.ts = done.ts();
  task.project = done.project();
  // Stays 0 when no run was paired or countedDuration() gives no value.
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
  // If dones A, B and C make up one task, the entry holds C, added above, and the chain yields B,
  // then A.
  for (std::uint32_t link = entry.earlier; link != kNoLink; link = links_[link].next) {
    add(events_[links_[link].done]);
  }
  // The run names the task; a done's own title stands in when the run has none.
  named = run && run->hasTitle() ? run : (done.hasTitle() ? &done : nullptr);
  task.texts = events_.textOwner();
  return task;
}

TaskRun TaskRuns::operator[](std::size_t i) const {
  // Needs i < size(): past the end page() returns an empty list, which has no front().
  if (events_.loggedTitles()) return std::move(page(i, i + 1).front());
  const UsageEvent* named = nullptr;
  TaskRun task = untitled(i, named);
  name(task, named ? named->title() : std::nullopt);
  return task;
}

std::vector<TaskRun> TaskRuns::page(std::size_t first, std::size_t last) const {
  last = std::min(last, entries_.size());
  std::vector<TaskRun> tasks;
  if (first >= last) return tasks;
  tasks.reserve(last - first);
  const LoggedTitles* logged = events_.loggedTitles();
  if (!logged) {
    for (std::size_t i = first; i < last; ++i) tasks.push_back((*this)[i]);
    return tasks;
  }
  // Sized once: the records point into these titles.
  auto texts = std::make_shared<ReadBackTexts>();
  texts->events = events_.textOwner();
  texts->titles.reserve(last - first);
  std::optional<LoggedTitles::Reader> reader = logged->open();
  for (std::size_t i = first; i < last; ++i) {
    const UsageEvent* named = nullptr;
    TaskRun task = untitled(i, named);
    std::optional<std::string> title;
    if (named && reader) title = reader->titleOf(*named);
    // Pushed even when no title was read: one string a task stays within the reserve, so earlier
    // views are not invalidated.
    texts->titles.push_back(title.value_or(std::string()));
    name(task, title ? std::optional<std::string_view>(texts->titles.back()) : std::nullopt);
    tasks.push_back(std::move(task));
  }
  // Replaces the owner untitled() set; the new one holds the event texts and the page's titles, so
  // any one record keeps both alive.
  for (TaskRun& task : tasks) task.texts = texts;
  return tasks;
}

}  // namespace gp
