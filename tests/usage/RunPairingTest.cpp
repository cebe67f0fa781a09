// Pairing a "done" with the open "run" of its terminal.
#include <gtest/gtest.h>

#include "app/usage/RunPairing.h"
#include "app/usage/UsageEvents.h"

namespace gp {
namespace {

// Only the three fields that pairing depends on vary here; pair() fills in the rest. A missing tty
// and an empty one are kept apart because the table tries both, and neither may ever pair.
struct Ev {
  std::int64_t ts;
  const char* event;
  std::optional<std::string> tty;
};

struct PairingCase {
  const char* name;
  std::vector<Ev> events;
  // Per "done", in order: the counted duration, or -1 for none.
  std::vector<std::int64_t> durations;
};

// Feeds the events in the order given, without sorting, so a case controls exactly what the
// pairing sees. The result has one entry per "done". The marker -1 cannot be mistaken for a
// counted duration, since a negative difference never counts, while 0 is a real duration (run and
// done in the same second).
std::vector<std::int64_t> pair(const std::vector<Ev>& evs) {
  std::vector<UsageEventFields> fields;
  for (const Ev& e : evs) fields.push_back({e.ts, "d", e.event, "p", {}, e.tty, {}, {}, {}, {}, {}, {}});
  const UsageEvents events = UsageEvents::of(fields);
  // One pairing serves the whole list: the open run of each terminal has to survive from one event
  // to the next.
  RunPairing pairing;
  std::vector<std::int64_t> out;
  for (const UsageEvent& e : events) {
    // Every event is fed, whatever its kind; only the output is limited to dones. Skipping the
    // others would leave no run to close.
    const auto closed = pairing.feed(e);
    if (e.isDone()) out.push_back(closed.duration.value_or(-1));
  }
  return out;
}

// In the replacement case the runs start at 1000 and 1200 and the done comes at 1500, so 300 is
// counted, not 500. The day limit is exclusive: 86,399 seconds count, 86,400 do not.
TEST(RunPairing, Cases) {
  const std::string t1 = "ttys001", t2 = "ttys002";
  const PairingCase cases[] = {
      {"simple", {{1000, "run", t1}, {1600, "done", t1}}, {600}},
      {"a newer run replaces the open one", {{1000, "run", t1}, {1200, "run", t1}, {1500, "done", t1}}, {300}},
      {"same second", {{1000, "run", t1}, {1000, "done", t1}}, {0}},
      {"a full day counts nothing", {{0, "run", t1}, {86'400, "done", t1}}, {-1}},
      {"just under a day", {{0, "run", t1}, {86'399, "done", t1}}, {86'399}},
      {"other terminal leaves the run open", {{1000, "run", t1}, {1100, "done", t2}, {1300, "done", t1}}, {-1, 300}},
      {"a done closes the run even when it does not count",
       {{0, "run", t1}, {100'000, "done", t1}, {100'010, "done", t1}}, {-1, -1}},
      {"negative difference closes without counting", {{500, "run", t1}, {400, "done", t1}, {600, "done", t1}}, {-1, -1}},
      {"no terminal never pairs", {{1000, "run", std::nullopt}, {1100, "done", std::nullopt}}, {-1}},
      {"empty terminals never pair", {{1000, "run", ""}, {1100, "done", ""}}, {-1}},
      {"a done never opens", {{1000, "done", t1}, {1100, "done", t1}}, {-1, -1}},
      {"other kinds change nothing", {{1000, "run", t1}, {1050, "paused", t1}, {1100, "done", t1}}, {100}},
      {"extreme stamps do not overflow", {{INT64_MIN, "run", t1}, {INT64_MAX, "done", t1}}, {-1}},
  };
  for (const PairingCase& c : cases) EXPECT_EQ(pair(c.events), c.durations) << c.name;
}

// The two titles differ on purpose: the reported run must be the event that opened the pair, not
// the done that closed it. The duration is 20 - 10 = 10.
TEST(RunPairing, ReportsTheRunItClosed) {
  const UsageEvents events = UsageEvents::of({
      {10, "d", "run", "p", "Fix login", "ttys001", {}, {}, {}, {}, {}, {}},
      {20, "d", "done", "p", "Other", "ttys001", {}, {}, {}, {}, {}, {}},
  });
  RunPairing pairing;
  pairing.feed(events[0]);
  const auto closed = pairing.feed(events[1]);
  ASSERT_NE(closed.run, nullptr);
  EXPECT_EQ(closed.run->title(), "Fix login");
  EXPECT_EQ(closed.duration, 10);
}

}  // namespace
}  // namespace gp
