#include "app/usage/RunPairing.h"

namespace gp {

std::optional<std::int64_t> RunPairing::countedDuration(std::int64_t runTs, std::int64_t doneTs) {
  std::int64_t d;
  // Time stamps come from a file: their difference may not fit.
  if (__builtin_sub_overflow(doneTs, runTs, &d)) return std::nullopt;
  if (d < 0 || d >= kMaxDuration) return std::nullopt;
  return d;
}

void RunPairing::run(const UsageEvent& event) {
  if (!event.hasTerminal()) return;
  open_[event.ttyText().identity()] = &event;
}

RunPairing::Closed RunPairing::done(const UsageEvent& event) {
  Closed closed;
  if (!event.hasTerminal()) return closed;
  const auto it = open_.find(event.ttyText().identity());
  if (it == open_.end()) return closed;
  closed.run = it->second;
  closed.duration = countedDuration(it->second->ts(), event.ts());
  open_.erase(it);
  return closed;
}

RunPairing::Closed RunPairing::feed(const UsageEvent& event) {
  if (event.isRun()) {
    run(event);
    return {};
  }
  if (event.isDone()) return done(event);
  return {};
}

}  // namespace gp
