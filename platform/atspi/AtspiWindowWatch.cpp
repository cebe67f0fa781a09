/*
 * Compares successive readings of the window list for each watched process and announces moves and
 * resizes. The first watch of a process records its frames as the baseline and starts the
 * follower, whose callback runs check(); ending the last watch of all stops it.
 */
#include "platform/atspi/AtspiWindowWatch.h"

#include "platform/system/AXNames.h"
#include "platform/system/WindowList.h"

namespace gp::atspi {

AtspiWindowWatch::AtspiWindowWatch(MainLoop& loop, std::shared_ptr<const WindowList> windows, Announce announce)
    : windows_(std::move(windows)), announce_(std::move(announce)) {
  // The follower is ours and its callbacks die with it.
  if (windows_) follower_.emplace(loop, *windows_, kInterval, [this] { check(); });
}

AtspiWindowWatch::~AtspiWindowWatch() {
  // Comes first, so that a subscription ending later no longer reaches the maps.
  weak_.invalidateWeakPtrs();
  follower_.reset();
}

AtspiWindowWatch::Frames AtspiWindowWatch::framesOf(pid_t pid) const {
  Frames out;
  for (const WindowInfo& w : windows_->windows(WindowList::Option::OnScreenOnly)) {
    if (w.ownerPid == pid && w.layer == 0) out[w.number] = w.bounds;
  }
  return out;
}

// Watches are counted per process: with two on one pid, ending the first leaves the count at 1 and
// the baseline in place. A second watch keeps that baseline, so a change not yet announced is not
// lost.
Subscription AtspiWindowWatch::watch(pid_t pid) {
  if (!windows_ || pid <= 0) return Subscription();
  if (watchers_[pid]++ == 0) last_[pid] = framesOf(pid);
  follower_->start();
  return Subscription(weak_.bind([pid](AtspiWindowWatch& watch) {
    if (--watch.watchers_[pid] > 0) return;
    watch.watchers_.erase(pid);
    watch.last_.erase(pid);
    if (watch.watchers_.empty()) watch.follower_->stop();
  }));
}

void AtspiWindowWatch::check() {
  std::map<pid_t, Frames> now;
  for (const auto& [pid, count] : watchers_) now[pid] = framesOf(pid);
  for (auto& [pid, frames] : now) {
    const Frames& before = last_[pid];
    bool moved = false, resized = false;
    for (const auto& [number, frame] : frames) {
      auto was = before.find(number);
      // A window that has just appeared has no earlier frame to compare, so it counts as neither
      // moved nor resized.
      if (was == before.end()) continue;
      moved |= was->second.x != frame.x || was->second.y != frame.y;
      resized |= was->second.width != frame.width || was->second.height != frame.height;
    }
    // Stored after the comparison, because `before` refers to this same entry.
    last_[pid] = frames;
    // An observer may end watches while it runs: announce from copies.
    if (moved) announce_(pid, ax::MovedNotification);
    if (resized && watchers_.contains(pid)) announce_(pid, ax::ResizedNotification);
  }
}

}  // namespace gp::atspi
