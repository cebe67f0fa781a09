#include "app/usage/RunPairing.h"

namespace gp {

std::optional<std::int64_t> RunPairing::countedDuration(std::int64_t runTs, std::int64_t doneTs) {
  std::int64_t d;
  // Time stamps come from a file: their difference may not fit.
  if (__builtin_sub_overflow(doneTs, runTs, &d)) return std::nullopt;
  if (d < 0 || d >= kMaxDuration) return std::nullopt;
  return d;
}

bool RunPairing::run(const UsageEvent& event, std::uint32_t tag) {
  if (!event.hasTerminal()) return false;
  Terminal& t = terminals_[event.ttyText().identity()];
  if (event.isFollowUp()) {
    // A follow-up while a task is still open goes on with that task.
    if (t.open.run) return true;
    if (t.last.run) {
      t.open = t.last;
      t.openContinues = true;
      return true;
    }
  }
  t.open = Task{&event, tag, 0, 0, false};
  t.openContinues = false;
  return false;
}

RunPairing::Closed RunPairing::done(const UsageEvent& event, std::uint32_t slot) {
  Closed closed;
  if (!event.hasTerminal()) return closed;
  Terminal* t = terminals_.get(event.ttyText().identity());
  if (!t || !t->open.run) {
    // A done without a run finishes a task nothing can follow up.
    if (t) t->last = Task{};
    return closed;
  }
  const Task open = t->open;
  closed.run = open.run;
  closed.runTag = open.tag;
  bool counted;
  if (t->openContinues) {
    closed.continues = true;
    closed.continuedSlot = open.slot;
    counted = open.counted && countedDuration(open.run->ts(), event.ts()).has_value();
    if (counted) closed.duration = countedDuration(open.endTs, event.ts());
    counted = counted && closed.duration.has_value();
  } else {
    closed.duration = countedDuration(open.run->ts(), event.ts());
    counted = closed.duration.has_value();
  }
  t->last = Task{open.run, open.tag, slot, event.ts(), counted};
  t->open = Task{};
  t->openContinues = false;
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
