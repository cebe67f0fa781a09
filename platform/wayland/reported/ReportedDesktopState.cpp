/*
 * Keeps the last report and the two maps between ids and numbers under one mutex. replace()
 * changes them together, so a reader never finds a number map from one report beside a desktop
 * from another within one call.
 */
#include "platform/wayland/reported/ReportedDesktopState.h"

namespace gp::wayland {

ReportedDesktop ReportedDesktopState::replace(ReportedDesktop next) {
  std::lock_guard lock(mutex_);
  std::map<std::string, std::uint32_t> numbers;
  std::map<std::uint32_t, std::string> ids;
  for (const auto& w : next.windows) {
    auto known = numbers_.find(w.id);
    // With A=1 and B=2, a report of B and C keeps B=2 and gives C=3. If A returns later it gets 4,
    // as next_ only rises.
    const std::uint32_t number = known != numbers_.end() ? known->second : next_++;
    numbers.emplace(w.id, number);
    ids.emplace(number, w.id);
  }
  numbers_ = std::move(numbers);
  ids_ = std::move(ids);
  // After the swap `next` holds the old report, which is returned.
  std::swap(desktop_, next);
  reported_ = true;
  return next;
}

ReportedDesktop ReportedDesktopState::snapshot() const {
  std::lock_guard lock(mutex_);
  return desktop_;
}

bool ReportedDesktopState::hasReport() const {
  std::lock_guard lock(mutex_);
  return reported_;
}

std::uint32_t ReportedDesktopState::numberOf(const std::string& id) const {
  std::lock_guard lock(mutex_);
  auto it = numbers_.find(id);
  return it == numbers_.end() ? 0 : it->second;
}

std::optional<std::string> ReportedDesktopState::idOf(std::uint32_t number) const {
  std::lock_guard lock(mutex_);
  auto it = ids_.find(number);
  if (it == ids_.end()) return std::nullopt;
  return it->second;
}

}  // namespace gp::wayland
