// The live terminals' events since their sessions began, kept from one scan
// to the next while the events log grows, is replaced or the sessions change.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>

#include <nlohmann/json.hpp>

#include "app/core/discovery/TerminalEvents.h"
#include "app/usage/EventsLog.h"
#include "tests/support/TempDir.h"

namespace gp {
namespace {

struct Line {
  std::int64_t ts;
  const char* kind;
  std::optional<std::string> tty;
  std::optional<std::string> model = std::nullopt;
};

std::string text(const std::vector<Line>& lines) {
  std::string out;
  for (const Line& l : lines) {
    nlohmann::json j = {{"ts", l.ts}, {"date", "2027-01-15"}, {"event", l.kind}, {"project", "/w/app"}};
    if (l.tty) j["tty"] = *l.tty;
    if (l.model) j["model"] = *l.model;
    out += j.dump() + "\n";
  }
  return out;
}

class TerminalEventsTest : public ::testing::Test {
 protected:
  void append(const std::vector<Line>& lines) {
    std::ofstream(path, std::ios::binary | std::ios::app) << text(lines);
    for (const Line& l : lines) written.push_back(l);
  }
  void update(const TerminalEvents::Live& live) { index.update(log, path, live); }

  // What a pass over every line written gives: each live terminal's event
  // times since its session began.
  std::map<std::string, std::vector<std::int64_t>> fullPass(const TerminalEvents::Live& live) const {
    std::map<std::string, std::vector<std::int64_t>> out;
    for (const auto& [tty, from] : live) out[tty];
    for (const Line& l : written) {
      if (!l.tty || l.tty->empty()) continue;
      auto it = live.find(*l.tty);
      if (it != live.end() && static_cast<double>(l.ts) >= it->second) out[*l.tty].push_back(l.ts);
    }
    return out;
  }
  std::map<std::string, std::vector<std::int64_t>> indexed(const TerminalEvents::Live& live) const {
    std::map<std::string, std::vector<std::int64_t>> out;
    for (const auto& [tty, from] : live) {
      auto& times = out[tty];
      for (const UsageEvent* e : index.eventsOf(tty)) times.push_back(e->ts());
    }
    return out;
  }

  test::TempDir dir;
  std::string path = dir.file("events.jsonl");
  std::vector<Line> written;
  EventsLog log;
  TerminalEvents index;
};

TEST_F(TerminalEventsTest, AppendedEventsAreLookedAtOnceAndAgreeWithAFullPass) {
  const TerminalEvents::Live live = {{"pts1", 0}, {"pts2", 0}};
  // Batches as the log grows between scans.
  const std::vector<std::vector<Line>> batches = {
      {{1, "run", "pts1"}, {2, "done", "pts1"}, {3, "run", "pts9"}},
      {},
      {{4, "run", "pts2"}, {5, "run", std::nullopt}, {6, "done", ""}},
      {{7, "done", "pts2"}, {8, "run", "pts1"}, {9, "done", "pts1"}},
  };
  std::size_t total = 0;
  for (std::size_t b = 0; b < batches.size(); ++b) {
    SCOPED_TRACE(b);
    append(batches[b]);
    total += batches[b].size();
    update(live);
    EXPECT_EQ(indexed(live), fullPass(live));
    EXPECT_EQ(index.eventsVisited(), total) << "each event is looked at once";
  }
  EXPECT_TRUE(index.eventsOf("pts9").empty()) << "not a live terminal";
}

TEST_F(TerminalEventsTest, OnlyEventsSinceTheSessionBeganAreKeptInLogOrder) {
  // Out of time order here and there, as parallel writers leave the log; an
  // earlier session on pts1 left events before 150.
  append({{100, "run", "pts1"}, {300, "done", "pts1"}, {250, "run", "pts1"}, {400, "run", "pts2"},
          {200, "done", "pts1"}});
  update({{"pts1", 150}, {"pts2", 0}});
  const auto times = [](const std::vector<const UsageEvent*>& events) {
    std::vector<std::int64_t> out;
    for (const UsageEvent* e : events) out.push_back(e->ts());
    return out;
  };
  EXPECT_EQ(times(index.eventsOf("pts1")), (std::vector<std::int64_t>{300, 250, 200}));
  EXPECT_EQ(times(index.eventsSince("pts1", 0)), (std::vector<std::int64_t>{300, 250, 200}));
  EXPECT_EQ(times(index.eventsSince("pts1", 250)), (std::vector<std::int64_t>{300, 250}));
  EXPECT_EQ(times(index.eventsSince("pts1", 250.5)), (std::vector<std::int64_t>{300}));
  EXPECT_TRUE(index.eventsSince("pts1", 301).empty());
  EXPECT_TRUE(index.eventsSince("pts9", 0).empty()) << "not a live terminal";
}

TEST_F(TerminalEventsTest, NewSessionsAndALogReadAfreshAreIndexedFromTheLogsStart) {
  append({{1, "run", "pts1"}, {2, "run", "pts2"}, {3, "done", "pts2"}});
  update({{"pts1", 0}});
  EXPECT_EQ(indexed({{"pts1", 0}}), fullPass({{"pts1", 0}}));

  // A session starts on pts2: its earlier events count.
  append({{4, "done", "pts1"}});
  update({{"pts1", 0}, {"pts2", 0}});
  EXPECT_EQ(indexed({{"pts1", 0}, {"pts2", 0}}), fullPass({{"pts1", 0}, {"pts2", 0}}));

  // Another session on pts2, begun at 3: the older one's events go.
  update({{"pts1", 0}, {"pts2", 3}});
  EXPECT_EQ(indexed({{"pts1", 0}, {"pts2", 3}}), fullPass({{"pts1", 0}, {"pts2", 3}}));

  // The log was replaced by a longer one of other events.
  const std::string other = dir.file("other.jsonl");
  written.clear();
  std::vector<Line> fresh;
  for (std::int64_t ts = 10; ts < 16; ++ts) fresh.push_back({ts, "run", ts % 2 ? "pts1" : "pts2"});
  std::ofstream(other, std::ios::binary) << text(fresh);
  written = fresh;
  ASSERT_EQ(std::rename(other.c_str(), path.c_str()), 0);
  update({{"pts1", 0}, {"pts2", 3}});
  EXPECT_EQ(indexed({{"pts1", 0}, {"pts2", 3}}), fullPass({{"pts1", 0}, {"pts2", 3}}));

  // The log is gone: nothing of it stays.
  ASSERT_EQ(std::remove(path.c_str()), 0);
  update({{"pts1", 0}, {"pts2", 3}});
  EXPECT_TRUE(index.eventsOf("pts1").empty());

  // No live terminal: nothing is kept.
  written.clear();
  append({{20, "run", "pts1"}});
  update({{"pts1", 0}});
  EXPECT_EQ(index.eventsOf("pts1").size(), 1u);
  update({});
  EXPECT_TRUE(index.eventsOf("pts1").empty());
}

TEST_F(TerminalEventsTest, TheLastDoneEventNamingAClaudeModelGivesTheModel) {
  struct Case {
    const char* what;
    std::vector<Line> events;
    const char* model;  // null: none
    double sessionStart = 0;  // of pts1
  };
  const Case cases[] = {
      {"none logged", {{1, "run", "pts1", "claude-opus-4-6"}}, nullptr},
      {"the last done wins",
       {{1, "done", "pts1", "claude-opus-4-6"}, {2, "done", "pts1", "claude-haiku-4-5"}},
       "claude-haiku-4-5"},
      {"other models and other terminals do not count",
       {{1, "done", "pts1", "claude-sonnet-4-5"}, {2, "done", "pts1", "gpt-x"},
        {3, "done", "pts2", "claude-opus-4-6"}, {4, "done", "pts1"}},
       "claude-sonnet-4-5"},
      {"an earlier session's model does not count",
       {{1, "done", "pts1", "claude-opus-4-6"}, {6, "run", "pts1"}},
       nullptr,
       5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::remove(path.c_str());
    EventsLog caseLog;
    TerminalEvents caseIndex;
    // One event a scan, so the model is carried from update to update.
    for (const Line& l : c.events) {
      std::ofstream(path, std::ios::binary | std::ios::app) << text({l});
      caseIndex.update(caseLog, path, {{"pts1", c.sessionStart}, {"pts2", 0}});
    }
    const std::string* model = caseIndex.lastDoneModel("pts1");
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
