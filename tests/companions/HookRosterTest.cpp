/*
 * Takes AgentRoster through its text form, one JSON object per line, and through the life of an
 * entry: started under the id of a tool call, given the agent's own id, finished and dropped.
 * Entries keep the order in which they were started, and the tests compare that order through
 * ids(). An entry counts as running until it is given an end time.
 */
#include <gtest/gtest.h>

#include <string>

#include "HookTestSupport.h"
#include "companions/hook/AgentRoster.h"
#include "companions/hook/JsonDoc.h"

namespace gp::hook {
namespace {

// The zeros after the start time leave the entry without an end, so it is still running.
AgentEntry running(const std::string& id, const std::string& type = "general-purpose", std::int64_t start = 100) {
  return AgentEntry{id, type, "desc " + id, start, 0, 0, ""};
}

std::vector<std::string> ids(const AgentRoster& roster) {
  std::vector<std::string> out;
  for (const auto& e : roster.entries()) out.push_back(e.id);
  return out;
}

TEST(HookRoster, LinesRoundTripAndUnusableLinesAreDropped) {
  std::string text =
      R"({"id":"a1","type":"Explore","desc":"look \"around\"","start":100,"end":0,"tokens":0,"model":"sonnet"})"
      "\n"
      R"({"id":"","type":"x"})"
      "\n"
      R"({"type":"no id"})"
      "\n"
      R"(["id","a2"])"
      "\n"
      R"({"id":"a3","start":"100","end":200.9,"tokens":12.7})"
      "\n"
      R"({"id":"a4","type":"cut)";
  AgentRoster roster = AgentRoster::parse(text);
  // Stops the test unless "a3" survived, so the pointer from find below is not null.
  ASSERT_EQ(ids(roster), (std::vector<std::string>{"a1", "a3"}));
  const AgentEntry* a3 = roster.find("a3");
  // A start given as a string counts as 0, while fractions are cut: 200.9 becomes 200 and 12.7
  // becomes 12, although int64() on its own gives none for them.
  EXPECT_EQ(a3->start, 0);
  EXPECT_EQ(a3->end, 200);
  EXPECT_EQ(a3->tokens, 12);

  std::string written = roster.serialize();
  auto lines = hooktest::lines(written);
  ASSERT_EQ(lines.size(), 2u);
  auto first = JsonDoc::parse(lines[0]);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->root()["desc"].string(), "look \"around\"");
  EXPECT_EQ(first->root()["model"].string(), "sonnet");
  EXPECT_EQ(first->root()["end"].int64(), 0);
  // Whatever parsing dropped or repaired is gone after the first pass, so a second one must change
  // nothing.
  EXPECT_EQ(AgentRoster::parse(written).serialize(), written);
  EXPECT_EQ(AgentRoster().serialize(), "");
}

TEST(HookRoster, AnAgentStartsUnderItsCallAndTakesItsOwnIdLater) {
  AgentRoster roster;
  roster.start(running("toolu_1", "Explore"));
  roster.start(running("toolu_2", "Plan"));
  // A tool call inside an agent names it; the oldest call of its type takes the id.
  EXPECT_EQ(roster.adopt("agentB", "Plan"), "toolu_2");
  EXPECT_EQ(roster.adopt("agentB", "Plan"), std::nullopt);  // known already
  EXPECT_EQ(roster.adopt("agentC", "Other"), std::nullopt);
  // An empty type accepts a call of any type. toolu_1 is the only one left without its own id.
  EXPECT_EQ(roster.adopt("agentA", ""), "toolu_1");
  // Taking an id keeps the entry in its place: agentA was adopted last but started first.
  EXPECT_EQ(ids(roster), (std::vector<std::string>{"agentA", "agentB"}));

  roster.start(running("toolu_3"));
  // Finishing can hand over the agent's own id in the same step, so the entry is found as agentC
  // afterwards.
  EXPECT_TRUE(roster.finish("toolu_3", 500, 1234, "agentC"));
  const AgentEntry* c = roster.find("agentC");
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->end, 500);
  EXPECT_EQ(c->tokens, 1234);
  EXPECT_FALSE(roster.finish("toolu_404", 500, 1, ""));

  // A background agent keeps running under its own id.
  roster.start(running("toolu_4"));
  EXPECT_TRUE(roster.rename("toolu_4", "agentD"));
  // The call id went away with the first rename, so there is nothing left to find.
  EXPECT_FALSE(roster.rename("toolu_4", "agentE"));
  EXPECT_TRUE(roster.find("agentD")->running());

  // Only entries ended by this call are returned; agentC already ended at 500.
  EXPECT_EQ(roster.finishRunning(900), (std::vector<std::string>{"agentA", "agentB", "agentD"}));
  EXPECT_EQ(roster.find("agentA")->end, 900);
  roster.dropFinished();
  EXPECT_TRUE(roster.empty());
}

TEST(HookRoster, StartReplacesTheSameIdAndStaysBounded) {
  AgentRoster roster;
  roster.start(running("toolu_x", "A"));
  roster.start(running("toolu_x", "B"));
  ASSERT_EQ(roster.entries().size(), 1u);
  EXPECT_EQ(roster.entries()[0].type, "B");

  AgentRoster many;
  many.start(running("old-running"));
  for (int i = 0; i < 10; ++i) {
    many.start(running("done" + std::to_string(i)));
    many.finish("done" + std::to_string(i), 200, 0, "");
  }
  // This makes 11 entries too many: the ten finished ones and old-running. Dropping exactly those
  // leaves run0 as the oldest.
  for (std::size_t i = 0; i < AgentRoster::kMaxEntries; ++i) many.start(running("run" + std::to_string(i)));
  EXPECT_EQ(many.entries().size(), AgentRoster::kMaxEntries);
  // Finished entries went first, then the oldest running one.
  EXPECT_EQ(many.find("done9"), nullptr);
  EXPECT_EQ(many.find("old-running"), nullptr);
  EXPECT_NE(many.find("run0"), nullptr);
}

}  // namespace
}  // namespace gp::hook
