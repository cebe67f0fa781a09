/*
 * Compares each new status with the one remembered for its key and decides whether the change
 * plays an entrance. A repeated status returns before either map is touched, so frequent reloads
 * don't extend the window.
 */
#include "app/widgets/DotEntrances.h"

namespace gp {

DotEntrances::Decision DotEntrances::record(const std::string& key, SessionStatus status,
                                            double now) {
  auto last = lastStatus_.find(key);
  if (last != lastStatus_.end() && last->second == status) return {};
  const bool hadPrevious = last != lastStatus_.end();
  lastStatus_[key] = status;
  Decision d{true, DotEntrance::none};
  // The first status is reported as a change but starts no window, so the next change can play at
  // once.
  if (!hadPrevious) return d;
  const bool pops = status == SessionStatus::done;
  const bool intro = status == SessionStatus::working || status == SessionStatus::checking;
  if (!pops && !intro) return d;
  // A key without an earlier change counts as infinitely long ago.
  auto at = lastEntranceAt_.find(key);
  const bool due = at == lastEntranceAt_.end() || now - at->second >= kWindow;
  // Changes at 10, 12, 14 and 17 s play at 10 and 17 only, since those at 12 and 14 each restart
  // the wait.
  lastEntranceAt_[key] = now;
  if (due) d.entrance = pops ? DotEntrance::pop : DotEntrance::intro;
  return d;
}

std::optional<SessionStatus> DotEntrances::lastStatus(const std::string& key) const {
  auto it = lastStatus_.find(key);
  if (it == lastStatus_.end()) return std::nullopt;
  return it->second;
}

std::optional<double> DotEntrances::lastEntranceAt(const std::string& key) const {
  auto it = lastEntranceAt_.find(key);
  if (it == lastEntranceAt_.end()) return std::nullopt;
  return it->second;
}

void DotEntrances::forget(const std::string& key) {
  lastStatus_.erase(key);
  lastEntranceAt_.erase(key);
}

}  // namespace gp
