/*
 * Computes the slice of tasks a page shows and turns one task into display strings, keeping no
 * state.
 */
#include "app/statswindow/TaskCards.h"

#include <algorithm>

#include "app/statswindow/StatsFormat.h"
#include "app/usage/Pricing.h"
#include "app/usage/Tok.h"

namespace gp {

TaskPage TaskPage::of(std::size_t tasks, std::size_t requested) {
  TaskPage p;
  // Rounds up: 21 tasks give 30 / 10 = 3 pages, and a request for page 7 becomes page 2 with tasks
  // [20, 21). No tasks still make one page, so pages - 1 cannot wrap.
  p.pages = std::max<std::size_t>(1, (tasks + kPerPage - 1) / kPerPage);
  p.page = std::min(requested, p.pages - 1);
  p.first = std::min(tasks, p.page * kPerPage);
  p.last = std::min(tasks, p.first + kPerPage);
  return p;
}

TaskCardTexts taskCardTexts(const TaskRun& t) {
  TaskCardTexts c;
  c.title = std::string(t.title);
  c.duration = t.durSec >= 1 ? statsfmt::duration(t.durSec) : "—";
  c.hasCost = t.costUSD > 0;
  c.cost = c.hasCost ? statsfmt::usd(t.costUSD) : "—";
  c.out = Tok::fmt(t.tokOut);
  c.in = Tok::fmt(Tok::addSaturating(t.tokIn, t.tokCacheW));
  c.cache = Tok::fmt(t.tokCacheR);
  c.model = Pricing::knownDisplayName(t.model);
  c.detail = c.title + "\n⏱ " + c.duration + "  ·  " + c.cost + "\n↓" + c.out + " ↑" + c.in + " ⟳" + c.cache;
  if (c.model) c.detail += "  ·  " + *c.model;
  return c;
}

}  // namespace gp
