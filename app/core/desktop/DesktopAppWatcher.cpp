/*
 * Turns the desktop app's window elements into a snapshot, with at most one full probe per
 * interval for the same pid. A probe lists the usable windows, stores their elements and the
 * focused number for the jump code under the lock, prunes the per-window memory to the windows
 * just listed, and only then reads each window's title, progress and model. Status depends on
 * earlier probes: maps keyed by window number remember which window was working and whose finished
 * reply has not been looked at, so dropping an entry resets that window.
 */
#include "app/core/desktop/DesktopAppWatcher.h"

#include <mutex>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Lock.h"
#include "platform/system/AXNames.h"
#include "platform/system/Accessibility.h"
#include "platform/system/WindowList.h"
#include "platform/system/Workspace.h"

namespace gp {
namespace {

// A wall clock set back must not freeze a throttle until it catches up, so a
// negative age counts as expired.
bool isFresh(double since, double now, double interval) {
  const double age = now - since;
  return age >= 0 && age < interval;
}

}  // namespace

DesktopAppWatcher::DesktopAppWatcher(Services services, std::string dataDir)
    : s_(services), search_(services.accessibility), dump_(services.accessibility, std::move(dataDir)) {}

std::optional<DesktopSnapshot> DesktopAppWatcher::desktopStatus() {
  auto apps = s_.workspace.runningApplications(kDesktopId);
  if (apps.empty()) {
    forgetWindows();
    cache_.reset();
    return std::nullopt;
  }
  const RunningApplication& app = apps.front();
  const pid_t pid = app.pid;

  const double now = s_.clock.now();
  // A new pid skips the throttle, so a restarted app is probed at once.
  if (cache_ && cache_->pid == pid && isFresh(probeAt_, now, kProbeInterval)) return cache_;
  // Stamped before the calls, so a probe that fails also waits out the interval.
  probeAt_ = now;

  Accessibility& ax = s_.accessibility;
  const AXElement appElement = ax.applicationElement(pid);
  // The app builds its tree lazily for clients that do not ask for it;
  // failures are fine (another process may not answer).
  (void)ax.setMessagingTimeout(appElement, kMessagingTimeout);
  (void)ax.setAttribute(appElement, ax::ManualAccessibility, AXValue(true));
  (void)ax.setAttribute(appElement, ax::EnhancedUserInterface, AXValue(true));

  auto listed = ax.elementsAttribute(appElement, ax::Windows);
  if (!listed) return cache_;
  const Usable windows = usableWindows(*listed);

  if (windows.empty()) {
    // A window list that is empty for a moment (the app busy) keeps the
    // last result while the window server still shows windows.
    if (!liveWindowIDs(pid).empty()) return cache_;
    forgetWindows();
    // Both lists are empty, so this is a running app without windows, told apart from an app that
    // does not run, which gives no snapshot.
    cache_ = DesktopSnapshot{pid, {}};
    return cache_;
  }

  std::optional<std::uint32_t> focused;
  if (auto element = ax.elementAttribute(appElement, ax::FocusedWindow)) {
    if (auto number = ax.windowNumber(*element); number && *number != 0) focused = *number;
  }
  cacheWindows(windows, focused, pid);

  std::set<std::uint32_t> live;
  for (const auto& [wid, element] : windows) live.insert(wid);
  pruneTo(live);

  DesktopSnapshot snapshot{pid, {}};
  for (const auto& [wid, element] : windows) {
    // An empty `focused` equals no window number, so nothing counts as looked at then.
    const bool userLooksAt = app.active && focused == wid;
    snapshot.windows.push_back(probeWindow(element, wid, userLooksAt, now));
  }
  cache_ = std::move(snapshot);
  return cache_;
}

DesktopAppWatcher::Usable DesktopAppWatcher::usableWindows(const std::vector<AXElement>& windows) const {
  Usable out;
  for (const AXElement& element : windows) {
    auto number = s_.accessibility.windowNumber(element);
    // The number is the key of the maps, so a window without one cannot be followed.
    if (!number || *number == 0) continue;
    if (search_.stringAttr(element, ax::Subrole) == ax::DialogSubrole) continue;
    out.emplace_back(*number, element);
  }
  return out;
}

DesktopWindow DesktopAppWatcher::probeWindow(const AXElement& window, std::uint32_t wid,
                                             bool userLooksAt, double now) {
  const std::string title = search_.stringAttr(window, ax::Title).value_or("");
  // The tree search comes last, so a matching title or a window already known as a design window
  // spares it.
  if (!designWids_.count(wid) &&
      (title == "Design" || title.starts_with("Claude Design") || search_.isDesignSurface(window))) {
    designWids_.insert(wid);  // stays a design window while it lives
  }
  const bool isDesign = designWids_.count(wid) > 0;

  dump_.dumpIfAsked(window, wid, isDesign, now);

  bool working = false;
  if (isDesign) {
    DesktopTreeSearch::Progress progress;
    search_.designProgress(window, 0, progress);
    working = progress.generating && !progress.send;
  } else {
    working = search_.hasStopButton(window);
  }

  // A reply seen working at one probe and gone at the next sets the latch, and the window stays
  // done until a probe finds the user looking at it or a new reply starts. If the user is looking
  // at the very probe that sees it finish, the latch is set and cleared at once and the window
  // goes straight to idle. A window first seen at rest gets false entries, so it is idle.
  SessionStatus status = SessionStatus::idle;
  if (working) {
    wasWorking_[wid] = true;
    doneLatched_[wid] = false;
    status = SessionStatus::working;
  } else {
    if (wasWorking_[wid]) {  // the reply just finished
      doneLatched_[wid] = true;
      wasWorking_[wid] = false;
    }
    if (userLooksAt) doneLatched_[wid] = false;
    status = doneLatched_[wid] ? SessionStatus::done : SessionStatus::idle;
  }

  std::string label = (title == "Design" || title == "Claude") ? std::string() : title;
  return DesktopWindow{wid, isDesign, std::move(status), std::move(label), modelOf(window, wid, now)};
}

std::string DesktopAppWatcher::modelOf(const AXElement& window, std::uint32_t wid, double now) {
  if (auto at = modelAt_.find(wid); at != modelAt_.end() && isFresh(at->second, now, kModelInterval)) {
    auto model = modelByWid_.find(wid);
    return model == modelByWid_.end() ? std::string() : model->second;
  }
  // Stamped whether or not a model turns up, so a window without one is searched once per
  // interval, not at every probe.
  modelAt_[wid] = now;
  // A model once found stays while the pop-up is out of sight.
  std::string model = search_.findModel(window).value_or(modelByWid_[wid]);
  modelByWid_[wid] = model;
  return model;
}

std::set<std::uint32_t> DesktopAppWatcher::liveWindowIDs(pid_t pid) const {
  std::set<std::uint32_t> out;
  for (const WindowInfo& w : s_.windowList.windows(WindowList::Option::All)) {
    if (w.ownerPid == pid && w.layer == 0) out.insert(w.number);
  }
  return out;
}

void DesktopAppWatcher::cacheWindows(const Usable& windows, std::optional<std::uint32_t> focused,
                                     pid_t pid) {
  const auto live = liveWindowIDs(pid);  // before the lock: it asks the window server
  std::lock_guard guard(s_.desktopAXLock);
  // Elements of windows the app did not list this time stay while the window server still knows
  // them; the fresh ones then replace their old entries.
  std::erase_if(axCache_, [&live](const auto& entry) { return !live.count(entry.first); });
  for (const auto& [wid, element] : windows) axCache_[wid] = element;
  focusedWid_ = focused;
}

void DesktopAppWatcher::forgetWindows() {
  wasWorking_.clear();
  doneLatched_.clear();
  designWids_.clear();
  modelByWid_.clear();
  modelAt_.clear();
}

// The element cache is left out: it needs the lock, and cacheWindows prunes it by the window
// server's list instead.
void DesktopAppWatcher::pruneTo(const std::set<std::uint32_t>& live) {
  auto dead = [&live](const auto& entry) { return !live.count(entry.first); };
  std::erase_if(wasWorking_, dead);
  std::erase_if(doneLatched_, dead);
  std::erase_if(modelByWid_, dead);
  std::erase_if(modelAt_, dead);
  std::erase_if(designWids_, [&live](std::uint32_t wid) { return !live.count(wid); });
}

std::optional<AXElement> DesktopAppWatcher::cachedWindow(std::uint32_t wid) const {
  std::lock_guard guard(s_.desktopAXLock);
  auto it = axCache_.find(wid);
  if (it == axCache_.end()) return std::nullopt;
  return it->second;
}

// Gives a copy, so the caller can work through it without holding the lock.
std::map<std::uint32_t, AXElement> DesktopAppWatcher::cachedWindows() const {
  std::lock_guard guard(s_.desktopAXLock);
  return axCache_;
}

std::optional<std::uint32_t> DesktopAppWatcher::focusedWindow() const {
  std::lock_guard guard(s_.desktopAXLock);
  return focusedWid_;
}

void DesktopAppWatcher::evictCachedWindow(std::uint32_t wid) {
  std::lock_guard guard(s_.desktopAXLock);
  axCache_.erase(wid);
}

}  // namespace gp
