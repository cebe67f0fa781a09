/*
 * Checks how a session's status is settled and how its work time and tokens are added up, with
 * fixed times in place of a clock. The status decision weighs the hook's status, the client's own
 * word and the running tool shells; the session file reader tested next yields that client word.
 * The usage tests replay run, done and agent events against a window start and a current time.
 */
#include <gtest/gtest.h>

#include "app/core/discovery/CliSessionFile.h"
#include "app/core/discovery/SessionUsage.h"
#include "app/core/discovery/StatusPrecedence.h"
#include "app/usage/UsageEvents.h"
#include "tests/core/CoreTestSupport.h"
#include "tests/support/StatusWords.h"

namespace gp {
namespace {

// The client's "waiting" wins over working and idle even with a time of 1, long before the state
// at 1000. Its "idle" and "busy" count only when strictly newer: "idle" at 1001 turns working into
// paused, at 1000 it does not. A paused state stays paused even against a newer "busy".
TEST(StatusPrecedence, TableOfCases) {
  // State file written at 1000, after the launch unless a case says otherwise.
  constexpr double kState = 1000;
  using S = SessionStatus;
  struct Case {
    const char* name;
    SessionStatus hook;
    // A done from before the launch becomes idle, but with a shell still running it is reported as
    // done with that shell: {done, 1, 900}.
    bool beforeLaunch;
    // One such shell turns needs into working; a shell older than the state leaves needs in place.
    std::int64_t shellsAfterState;  // tool shells started after the state write
    std::int64_t shellsTotal;       // all tool shells (oldest started at 900)
    // Left empty, it stands for a client that has reported nothing, and the hook and the shells
    // decide alone.
    CliSessionStatus cli;
    // The numbers are the shell count and the start of the oldest shell. Both are 0 when the
    // shells do not shape the result, as for needs with an older shell running.
    StatusDecision expected;
  } cases[] = {
      {"needs, no shell", S::needs, false, 0, 0, {}, {S::needs, 0, 0}},
      {"needs, shell after it", S::needs, false, 1, 1, {}, {S::working, 0, 0}},
      {"needs, shell before it", S::needs, false, 0, 1, {}, {S::needs, 0, 0}},
      {"done after launch", S::done, false, 0, 0, {}, {S::done, 0, 0}},
      {"done before launch", S::done, true, 0, 0, {}, {S::idle, 0, 0}},
      {"done before launch, shell running", S::done, true, 0, 1, {}, {S::done, 1, 900}},
      {"idle with shells", S::idle, false, 0, 2, {}, {S::done, 2, 900}},
      {"working ignores shells", S::working, false, 1, 1, {}, {S::working, 0, 0}},
      {"waiting beats working", S::working, false, 0, 0, {"waiting", 1}, {S::needs, 0, 0}},
      {"waiting beats idle", S::idle, false, 0, 0, {"waiting", 1}, {S::needs, 0, 0}},
      {"idle newer: paused", S::working, false, 0, 0, {"idle", 1001}, {S::paused, 0, 0}},
      {"idle older: working", S::working, false, 0, 0, {"idle", 999}, {S::working, 0, 0}},
      {"idle equal: working", S::working, false, 0, 0, {"idle", 1000}, {S::working, 0, 0}},
      {"idle newer on needs", S::needs, false, 0, 0, {"idle", 1001}, {S::paused, 0, 0}},
      {"busy newer on needs", S::needs, false, 0, 0, {"busy", 1001}, {S::working, 0, 0}},
      {"busy older on needs", S::needs, false, 0, 0, {"busy", 999}, {S::needs, 0, 0}},
      // A compaction the user started: no hook says so, the client does.
      {"busy newer on done", S::done, false, 0, 0, {"busy", 5000}, {S::working, 0, 0}},
      {"busy older on done", S::done, false, 0, 0, {"busy", 999}, {S::done, 0, 0}},
      {"busy newer on idle", S::done, true, 0, 0, {"busy", 5000}, {S::working, 0, 0}},
      {"busy newer on done with a shell", S::done, false, 0, 1, {"busy", 5000}, {S::working, 1, 900}},
      {"idle keeps shells", S::idle, false, 0, 1, {"idle", 5000}, {S::done, 1, 900}},
      {"unknown cli word", S::needs, false, 0, 0, {"sleeping", 5000}, {S::needs, 0, 0}},
      {"paused stays", S::paused, false, 0, 1, {"busy", 5000}, {S::paused, 0, 0}},
  };
  for (const Case& c : cases) {
    StatusInputs in{c.hook, kState, c.beforeLaunch, c.cli};
    // Answers the two questions the decision may ask: 0 means all shells, the state's time means
    // those started after it. Any other time fails the case. With no shells the start is 0, not
    // 900 or 1100.
    auto shells = [&](double since) {
      if (since == 0) return ToolShells{c.shellsTotal, c.shellsTotal ? 900.0 : 0.0};
      EXPECT_EQ(since, kState) << c.name;
      return ToolShells{c.shellsAfterState, c.shellsAfterState ? 1100.0 : 0.0};
    };
    EXPECT_EQ(decideStatus(in, shells), c.expected) << c.name;
  }
}

// The file holds milliseconds and the reader returns seconds: 1734000000123 becomes
// 1734000000.123. The pid inside must be a number equal to the one asked for, so 43 and "42" give
// an empty result while 42.0 is accepted. A status or time of the wrong type falls back to its
// empty value without spoiling the rest.
TEST(CliSessionFile, Fields) {
  test::TestDir dir;
  CliSessionFile cli(dir.path());
  std::string fixture = std::string(GP_FIXTURES_DIR) + "/claude-code/session-file-sample.json";
  auto sample = files::readFile(fixture, 1 << 20);
  ASSERT_TRUE(sample);
  dir.write("6535.json", *sample);
  EXPECT_EQ(cli.daemonSessionStatus(6535), (CliSessionStatus{"idle", 1797252857.103}));
  struct Case {
    const char* content;
    CliSessionStatus expected;
  } cases[] = {
      {R"({"pid":42,"status":"busy","statusUpdatedAt":1734000000123})", {"busy", 1734000000.123}},
      {R"({"pid":43,"status":"busy"})", {}},
      {R"({"pid":"42","status":"busy"})", {}},
      {R"({"pid":42.0,"status":"waiting"})", {"waiting", 0}},
      {R"({"pid":42,"status":7,"statusUpdatedAt":"x"})", {"", 0}},
      {R"([42])", {}},
      {R"({"pid":42,)", {}},
  };
  for (const Case& c : cases) {
    // Each case overwrites the same file under one reader, so a result remembered from an earlier
    // case would fail here.
    dir.write("42.json", c.content);
    EXPECT_EQ(cli.daemonSessionStatus(42), c.expected) << c.content;
  }
  // Neither pid has a file in the directory, and that yields the empty status too.
  EXPECT_EQ(cli.daemonSessionStatus(77), CliSessionStatus{});
  EXPECT_EQ(cli.daemonSessionStatus(0), CliSessionStatus{});
}

// The builders stack: done() starts from run() and agent() from done(), so date, project and tty
// match across a case and only time, kind and tokens differ.
class SessionUsageTest : public ::testing::Test {
 protected:
  UsageEventFields run(std::int64_t ts) {
    UsageEventFields f;
    f.ts = ts;
    f.date = "2025-01-01";
    f.event = "run";
    f.project = "/p";
    f.tty = "pts1";
    return f;
  }
  UsageEventFields done(std::int64_t ts, std::int64_t tokIn = 0, std::int64_t tokOut = 0) {
    UsageEventFields f = run(ts);
    f.event = "done";
    f.tok_in = tokIn;
    f.tok_out = tokOut;
    return f;
  }
  UsageEventFields agent(std::int64_t ts, std::int64_t tokIn) {
    UsageEventFields f = done(ts, tokIn);
    f.event = "agent";
    return f;
  }
  SessionUsageResult usage(const std::vector<UsageEventFields>& fields, double boundary, bool inFlight,
                           double now) {
    // The events must be in place before their addresses are taken, since the list handed on holds
    // pointers into this member.
    events = UsageEvents::of(fields);
    std::vector<const UsageEvent*> refs;
    for (const UsageEvent& e : events) refs.push_back(&e);
    return sessionUsage(refs, boundary, inFlight, now);
  }
  UsageEvents events;
};

// Time and tokens are counted apart: a run of 86399 seconds counts, one of 86400 gives no time,
// yet its 7 tokens stay. The window start loses its fraction, so 1000.6 admits a run at 1000 but
// not one at 999. A second run before any done restarts the clock: 1050 to 1100 gives 50.
TEST_F(SessionUsageTest, Windows) {
  struct Case {
    const char* name;
    std::vector<UsageEventFields> events;
    double boundary;
    bool inFlight;
    SessionUsageResult expected;
  } cases[] = {
      {"longest counted run", {run(1000), done(87399, 3, 4)}, 0, false, {86399, 7}},
      {"a day is too long", {run(1000), done(87400, 3, 4)}, 0, false, {0, 7}},
      {"run before the window", {run(900), done(1100, 5)}, 1000, false, {0, 5}},
      {"run in the window's first second", {run(1000), done(1100, 5)}, 1000.6, false, {100, 5}},
      {"run the second before", {run(999), done(1100, 5)}, 1000.6, false, {0, 5}},
      {"done without run", {done(1100, 5)}, 0, false, {0, 5}},
      {"later run replaces", {run(1000), run(1050), done(1100)}, 0, false, {50, 0}},
      {"sorted by time", {done(1100, 1), run(1000)}, 0, false, {100, 1}},
      {"open run in flight", {run(1000)}, 0, true, {500, 0}},
      {"open run not in flight", {run(1000)}, 0, false, {0, 0}},
      {"open run a day old", {run(1500 - 86400)}, 0, true, {0, 0}},
      {"open run in the future", {run(2000)}, 0, true, {0, 0}},
      {"two runs", {run(100), done(110, 1), run(200), done(230, 2)}, 0, false, {40, 3}},
      {"other events", {run(100), {300, "d", "compact", "/p"}, done(110)}, 0, false, {10, 0}},
      {"a background agent's tokens", {run(100), done(110, 1), agent(120, 5)}, 0, false, {10, 6}},
      {"an agent's line closes no run", {run(100), agent(105, 5), done(130, 1)}, 0, false, {30, 6}},
  };
  for (const Case& c : cases) {
    // The current time matters only for an open run in flight: one begun at 1000 has worked 500
    // seconds at 1500.7, the fraction dropped.
    EXPECT_EQ(usage(c.events, c.boundary, c.inFlight, 1500.7), c.expected) << c.name;
  }
}

TEST_F(SessionUsageTest, ExtremeValuesDoNotOverflow) {
  // The span between these two times does not fit in 64 bits and yields 0 seconds, while the token
  // sum stops at INT64_MAX instead of wrapping.
  auto r = usage({run(INT64_MIN), done(INT64_MAX, INT64_MAX, INT64_MAX)}, -1e300, true, 1e300);
  EXPECT_EQ(r.workSec, 0);
  EXPECT_EQ(r.tokens, INT64_MAX);
  // An open run measured against a time that is not a number adds nothing.
  r = usage({run(10)}, 0, true, std::nan(""));
  EXPECT_EQ(r.workSec, 0);
}

}  // namespace
}  // namespace gp
