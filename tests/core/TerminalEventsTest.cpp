// The live terminals' events, kept from one scan to the next.
#include <gtest/gtest.h>

#include <map>

#include "app/core/discovery/TerminalEvents.h"
#include "app/usage/UsageEventList.h"

namespace gp {
namespace {

UsageEventFields event(std::int64_t ts, const char* kind, std::optional<std::string> tty,
                       std::optional<std::string> model = std::nullopt) {
  UsageEventFields f;
  f.ts = ts;
  f.date = "2027-01-15";
  f.event = kind;
  f.project = "/w/app";
  f.tty = std::move(tty);
  f.model = std::move(model);
  return f;
}

// What a pass over the whole snapshot gives: each live terminal's event times.
std::map<std::string, std::vector<std::int64_t>> fullPass(const UsageEvents& events,
                                                          const std::set<std::string>& live) {
  std::map<std::string, std::vector<std::int64_t>> out;
  for (const std::string& tty : live) out[tty];
  for (const UsageEvent& e : events) {
    if (!e.hasTerminal()) continue;
    auto it = out.find(std::string(e.ttyText().view()));
    if (it != out.end()) it->second.push_back(e.ts());
  }
  return out;
}

std::map<std::string, std::vector<std::int64_t>> indexed(const TerminalEvents& index,
                                                         const std::set<std::string>& live) {
  std::map<std::string, std::vector<std::int64_t>> out;
  for (const std::string& tty : live) {
    auto& times = out[tty];
    for (const UsageEvent* e : index.eventsOf(tty)) times.push_back(e->ts());
  }
  return out;
}

TEST(TerminalEventsTest, AppendedEventsAreLookedAtOnceAndAgreeWithAFullPass) {
  UsageEventList list;
  TerminalEvents index;
  const std::set<std::string> live = {"pts1", "pts2"};
  // Batches as the log grows between scans; the terminal names repeat, as
  // the log's interned texts do.
  const std::vector<std::vector<UsageEventFields>> batches = {
      {event(1, "run", "pts1"), event(2, "done", "pts1"), event(3, "run", "pts9")},
      {},
      {event(4, "run", "pts2"), event(5, "run", std::nullopt), event(6, "done", "")},
      {event(7, "done", "pts2"), event(8, "run", "pts1"), event(9, "done", "pts1")},
  };
  std::size_t total = 0;
  for (std::size_t b = 0; b < batches.size(); ++b) {
    SCOPED_TRACE(b);
    for (const auto& f : batches[b]) list.append(f);
    total += batches[b].size();
    index.update(list.snapshot(), live);
    EXPECT_EQ(indexed(index, live), fullPass(list.snapshot(), live));
    EXPECT_EQ(index.eventsVisited(), total) << "each event is looked at once";
  }
  EXPECT_TRUE(index.eventsOf("pts9").empty()) << "not a live terminal";
}

TEST(TerminalEventsTest, EventsSinceATimeKeepLogOrderAndLeaveOutEarlierOnes) {
  UsageEventList list;
  // Out of time order here and there, as parallel writers leave the log.
  for (const auto& f : {event(100, "run", "pts1"), event(300, "done", "pts1"), event(250, "run", "pts1"),
                        event(400, "run", "pts2"), event(200, "done", "pts1")}) {
    list.append(f);
  }
  TerminalEvents index;
  index.update(list.snapshot(), {"pts1", "pts2"});
  const auto times = [](const std::vector<const UsageEvent*>& events) {
    std::vector<std::int64_t> out;
    for (const UsageEvent* e : events) out.push_back(e->ts());
    return out;
  };
  EXPECT_EQ(times(index.eventsSince("pts1", 0)), (std::vector<std::int64_t>{100, 300, 250, 200}));
  EXPECT_EQ(times(index.eventsSince("pts1", 200)), (std::vector<std::int64_t>{300, 250, 200}));
  EXPECT_EQ(times(index.eventsSince("pts1", 250.5)), (std::vector<std::int64_t>{300}));
  EXPECT_TRUE(index.eventsSince("pts1", 301).empty());
  EXPECT_TRUE(index.eventsSince("pts9", 0).empty()) << "not a live terminal";
}

TEST(TerminalEventsTest, ANewTerminalOrALogReadAfreshIsIndexedFromItsStart) {
  UsageEventList list;
  for (const auto& f : {event(1, "run", "pts1"), event(2, "run", "pts2"), event(3, "done", "pts2")}) {
    list.append(f);
  }
  TerminalEvents index;
  index.update(list.snapshot(), {"pts1"});
  EXPECT_EQ(indexed(index, {"pts1"}), fullPass(list.snapshot(), {"pts1"}));

  // A session starts on pts2: its earlier events count.
  list.append(event(4, "done", "pts1"));
  index.update(list.snapshot(), {"pts1", "pts2"});
  EXPECT_EQ(indexed(index, {"pts1", "pts2"}), fullPass(list.snapshot(), {"pts1", "pts2"}));

  // The log was replaced: a new list, longer than the old one, of other events.
  UsageEventList fresh;
  for (std::int64_t ts = 10; ts < 16; ++ts) fresh.append(event(ts, "run", ts % 2 ? "pts1" : "pts2"));
  index.update(fresh.snapshot(), {"pts1", "pts2"});
  EXPECT_EQ(indexed(index, {"pts1", "pts2"}), fullPass(fresh.snapshot(), {"pts1", "pts2"}));

  // No live terminal: nothing is kept.
  index.update(UsageEvents(), {});
  EXPECT_TRUE(index.eventsOf("pts1").empty());
}

TEST(TerminalEventsTest, TheLastDoneEventNamingAClaudeModelGivesTheModel) {
  struct Case {
    const char* what;
    std::vector<UsageEventFields> events;
    const char* model;  // null: none
  };
  const Case cases[] = {
      {"none logged", {event(1, "run", "pts1", "claude-opus-4-6")}, nullptr},
      {"the last done wins",
       {event(1, "done", "pts1", "claude-opus-4-6"), event(2, "done", "pts1", "claude-haiku-4-5")},
       "claude-haiku-4-5"},
      {"other models and other terminals do not count",
       {event(1, "done", "pts1", "claude-sonnet-4-5"), event(2, "done", "pts1", "gpt-x"),
        event(3, "done", "pts2", "claude-opus-4-6"), event(4, "done", "pts1")},
       "claude-sonnet-4-5"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    UsageEventList list;
    TerminalEvents index;
    // One event a scan, so the model is carried from update to update.
    for (const auto& f : c.events) {
      list.append(f);
      index.update(list.snapshot(), {"pts1", "pts2"});
    }
    const std::string* model = index.lastDoneModel("pts1");
    if (c.model) {
      ASSERT_NE(model, nullptr);
      EXPECT_EQ(*model, c.model);
    } else {
      EXPECT_EQ(model, nullptr);
    }
  }
}

}  // namespace
}  // namespace gp
