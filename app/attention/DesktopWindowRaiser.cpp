/*
 * Finds a cached window element that still belongs to its window and queues its raise. Candidates
 * are tried in order of preference, and each is asked for its number before it is used, since a
 * cached element can outlast its window. Elements that fail the test are removed from the
 * watcher's cache on the way.
 */
#include "app/attention/DesktopWindowRaiser.h"

#include <algorithm>
#include <vector>

#include "app/attention/CachedWindowRaise.h"
#include "app/core/desktop/DesktopAppWatcher.h"
#include "platform/foundation/SystemLog.h"
#include "platform/system/Accessibility.h"
#include "platform/system/WindowList.h"

namespace gp {

bool DesktopWindowRaiser::raise(pid_t pid, std::uint32_t wid) {
  // Copies taken under the watcher's lock; no lock is held while the
  // elements are asked.
  const auto cache = p_.watcher.cachedWindows();
  const auto focused = p_.watcher.focusedWindow();
  std::vector<std::uint32_t> candidates;
  // Skips missing, zero and repeated numbers: a row window 7, focused window 7 and largest window
  // 9 give the candidates 7, 9.
  auto add = [&](std::optional<std::uint32_t> w) {
    if (w && *w != 0 && std::find(candidates.begin(), candidates.end(), *w) == candidates.end())
      candidates.push_back(*w);
  };
  add(wid);
  add(focused);
  add(largestWindow(pid));
  const char* none = "desktop has no cached AX window → activate fallback";
  if (candidates.empty()) {
    p_.log.log("GP jump:", none);
    return false;
  }
  for (std::uint32_t candidate : candidates) {
    auto it = cache.find(candidate);
    if (it == cache.end()) continue;
    const std::string number = std::to_string(candidate);
    auto reported = p_.accessibility.windowNumber(it->second);
    // An element that gives no answer is treated like one that answers with another number: both
    // are evicted, and the next candidate is tried.
    if (reported && *reported == candidate) {
      p_.log.log("GP jump:", "desktop wid=" + number + " → cached-AX raise");
      queueCachedWindowRaise(p_.jumpQueue, p_.accessibility, it->second, pid);
      return true;
    }
    p_.log.log("GP jump:", "desktop wid=" + number + " cached AX element is STALE → evict");
    // Changes the watcher's cache, not the local copy this loop searches.
    p_.watcher.evictCachedWindow(candidate);
  }
  p_.log.log("GP jump:", none);
  return false;
}

std::optional<std::uint32_t> DesktopWindowRaiser::largestWindow(pid_t pid) const {
  std::optional<std::uint32_t> best;
  // Below any real area, so even a window of area 0 can be chosen when it is the only one. The
  // strict comparison keeps the earlier of two equal windows.
  double bestArea = -1;
  for (const WindowInfo& w : p_.windows.windows(WindowList::Option::All)) {
    if (w.ownerPid != pid || w.layer != 0) continue;
    if (w.bounds.area() > bestArea) {
      bestArea = w.bounds.area();
      best = w.number;
    }
  }
  return best;
}

}  // namespace gp
