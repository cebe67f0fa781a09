#include "app/usage/RunPairing.h"

namespace gp {

std::optional<std::int64_t> RunPairing::countedDuration(std::int64_t runTs, std::int64_t doneTs) {
  std::int64_t d;
  // Time stamps come from a file: their difference may not fit.
  if (__builtin_sub_overflow(doneTs, runTs, &d)) return std::nullopt;
  if (d < 0 || d >= kMaxDuration) return std::nullopt;
  return d;
}

void RunPairing::run(const UsageEvent& event, std::uint32_t tag) {
  if (!event.hasTerminal()) return;
  open_[event.ttyText().identity()] = {&event, tag};
}

RunPairing::Closed RunPairing::done(const UsageEvent& event) {
  Closed closed;
  if (!event.hasTerminal()) return closed;
  Open* open = open_.get(event.ttyText().identity());
  if (!open || !open->run) return closed;
  closed.run = open->run;
  closed.runTag = open->tag;
  closed.duration = countedDuration(open->run->ts(), event.ts());
  *open = Open{};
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
