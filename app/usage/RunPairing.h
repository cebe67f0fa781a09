#pragma once
// Pairs each "done" with the open "run" of the same terminal, over events
// handed in ascending time order. A terminal's newer run replaces an older
// open one; a done closes the open run whether or not its duration counts.
// Events without a terminal name, or with an empty one, never pair.
//
// A follow-up run (one the client started after a background agent finished)
// opens no task of its own: it reopens the terminal's last task, and the done
// that ends it extends that task. Its duration is what it adds to the task:
// from the task's previous end to this done, counted only while the whole
// task, from its run to this done, stays under a day.
//
// Terminals are matched by text identity, so every event handed to one
// pairing must come from the same list.
#include <cstdint>
#include <optional>

#include "app/usage/IdentityTable.h"
#include "app/usage/UsageEvent.h"

namespace gp {

class RunPairing {
 public:
  static constexpr std::int64_t kMaxDuration = 86'400;  // a day or more counts nothing

  // Opens the run of the event's terminal (a "run" with a terminal). The
  // tag comes back with the run when a done closes it (its position, say).
  // True when the run is a follow-up that continues the terminal's last task.
  bool run(const UsageEvent& run, std::uint32_t tag = 0);

  struct Closed {
    const UsageEvent* run = nullptr;       // the open run it closed (a task's first run), if any
    std::uint32_t runTag = 0;              // that run's tag
    std::optional<std::int64_t> duration;  // set when the duration counts
    // The done ends a follow-up: its task was counted by an earlier done,
    // whose slot this is; `duration` is only what this done adds.
    bool continues = false;
    std::uint32_t continuedSlot = 0;
  };
  // Closes the open run of a "done" event's terminal. `slot` names the task
  // this done finishes (the caller's list position, say); a later follow-up's
  // done hands it back as `continuedSlot`.
  Closed done(const UsageEvent& done, std::uint32_t slot = 0);

  // Feeds any event: runs open, dones close, others change nothing.
  Closed feed(const UsageEvent& event);

  // done − run when 0 ≤ it < one day; none otherwise (also when the difference
  // does not fit in 64 bits).
  static std::optional<std::int64_t> countedDuration(std::int64_t runTs, std::int64_t doneTs);

 private:
  struct Task {
    const UsageEvent* run = nullptr;  // null: none
    std::uint32_t tag = 0;
    std::uint32_t slot = 0;   // the caller's name for a finished task
    std::int64_t endTs = 0;   // the last done's time, for a finished or continued task
    bool counted = false;     // its duration has counted so far
  };
  struct Terminal {
    Task open;                // the task a done would close
    bool openContinues = false;
    Task last;                // the last task a done finished
  };
  IdentityTable<Terminal> terminals_;
};

}  // namespace gp
