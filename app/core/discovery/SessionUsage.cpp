#include "app/core/discovery/SessionUsage.h"

#include <algorithm>
#include <cmath>

#include "app/usage/UsageEvent.h"
#include "app/usage/Tok.h"

namespace gp {
namespace {

constexpr std::int64_t kLongestRun = 86399;

// A duration in 0...kLongestRun, computed without overflow; else nothing.
std::int64_t countedDuration(std::int64_t from, std::int64_t to) {
  std::int64_t d = 0;
  if (__builtin_sub_overflow(to, from, &d) || d < 0 || d > kLongestRun) return 0;
  return d;
}

}  // namespace

SessionUsageResult sessionUsage(const std::vector<const UsageEvent*>& events, double boundary,
                                bool inFlight, double now) {
  std::vector<const UsageEvent*> sorted = events;
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const UsageEvent* a, const UsageEvent* b) { return a->ts() < b->ts(); });
  SessionUsageResult out;
  bool runOpen = false;
  std::int64_t openRun = 0;
  // The log keeps whole seconds: an event of the second in which the window
  // opened belongs to it (a prompt given at once after the start is logged
  // with a time before the fractional start).
  const double windowStart = std::floor(boundary);
  for (const UsageEvent* e : sorted) {
    if (static_cast<double>(e->ts()) < windowStart) continue;
    if (e->isRun()) {
      runOpen = true;
      openRun = e->ts();
    } else if (e->isDone()) {
      if (runOpen) out.workSec += countedDuration(openRun, e->ts());
      runOpen = false;
      out.tokens = Tok::addSaturating(out.tokens, Tok::total(*e));
    } else if (e->carriesUsage()) {
      out.tokens = Tok::addSaturating(out.tokens, Tok::total(*e));  // a background agent's
    }
  }
  if (runOpen && inFlight && std::isfinite(now) && std::fabs(now) < 9.0e18) {
    out.workSec += countedDuration(openRun, static_cast<std::int64_t>(std::trunc(now)));
  }
  return out;
}

}  // namespace gp
