#pragma once
// Pairs each "done" with the open "run" of the same terminal, over events
// handed in ascending time order. A terminal's newer run replaces an older
// open one; a done closes the open run whether or not its duration counts.
// Events without a terminal name, or with an empty one, never pair.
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
  void run(const UsageEvent& run, std::uint32_t tag = 0);

  struct Closed {
    const UsageEvent* run = nullptr;       // the open run it closed, if any
    std::uint32_t runTag = 0;              // that run's tag
    std::optional<std::int64_t> duration;  // set when the duration counts
  };
  // Closes the open run of a "done" event's terminal.
  Closed done(const UsageEvent& done);

  // Feeds any event: runs open, dones close, others change nothing.
  Closed feed(const UsageEvent& event);

  // done − run when 0 ≤ it < one day; none otherwise (also when the difference
  // does not fit in 64 bits).
  static std::optional<std::int64_t> countedDuration(std::int64_t runTs, std::int64_t doneTs);

 private:
  struct Open {
    const UsageEvent* run = nullptr;  // null: no open run
    std::uint32_t tag = 0;
  };
  IdentityTable<Open> open_;
};

}  // namespace gp
