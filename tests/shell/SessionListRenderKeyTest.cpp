// The render key: which changes of a row make the list rebuild and which
// leave it alone, the neighbour facts it holds, and the identity of every
// session in it, so look-alike sessions never stand in for each other.
#include <gtest/gtest.h>

#include <functional>

#include "app/shell/SessionListRenderKey.h"
#include "tests/shell/ListFixture.h"

namespace gp {
namespace {

class SessionListRenderKeyTest : public test::ListFixture {
 protected:
  std::vector<std::string> keyOf(const std::vector<SessionRow>& rows) {
    model.update(rows);
    return SessionListRenderKey::make(model.items(), model, settings, loop.wallNow());
  }
};

TEST_F(SessionListRenderKeyTest, ChangesThatShowRebuildAndOthersDoNot) {
  struct Case {
    const char* what;
    std::function<void(SessionRow&)> change;
    bool rebuilds;
  };
  const std::vector<Case> cases{
      {"status", [](SessionRow& r) { r.status = SessionStatus::done; }, true},
      {"task title", [](SessionRow& r) { r.taskTitle = "Other"; }, true},
      {"sequence number", [](SessionRow& r) { r.seq = 9; }, true},
      {"step", [](SessionRow& r) { r.step = "Reading"; }, true},
      {"agents running", [](SessionRow& r) { r.bgAgents = 2; }, true},
      {"shells running", [](SessionRow& r) { r.bgShells = 1; }, true},
      {"work time past a minute", [](SessionRow& r) { r.workSec = 185; }, true},
      {"context tokens past a thousand", [](SessionRow& r) { r.ctxTokens = 41'600; }, true},
      {"context share", [](SessionRow& r) { r.ctxLimit = 100'000; }, true},
      {"model", [](SessionRow& r) { r.model = "Sonnet"; }, true},
      {"no terminal application", [](SessionRow& r) { r.terminalApp.reset(); }, true},
      {"shell pid (another session)", [](SessionRow& r) { r.shellPid = 1999; }, true},
      {"terminal (another session)", [](SessionRow& r) { r.tty = "pts77"; }, true},
      {"desktop window", [](SessionRow& r) { r.isDesktop = true; }, true},
      {"title (not drawn)", [](SessionRow& r) { r.title = "renamed"; }, false},
      {"work time within the minute", [](SessionRow& r) { r.workSec = 150; }, false},
      {"context tokens within the thousand", [](SessionRow& r) { r.ctxTokens = 40'200; }, false},
      {"total tokens (not drawn)", [](SessionRow& r) { r.tokens = 1'000'000; }, false},
  };
  const SessionRow base = row("alpha", "working", 1);
  const std::vector<std::string> before = keyOf({base});
  for (const Case& c : cases) {
    SessionRow changed = base;
    c.change(changed);
    EXPECT_EQ(keyOf({changed}) != before, c.rebuilds) << c.what;
  }
}

TEST_F(SessionListRenderKeyTest, LookAlikeSessionsNeverShareAKey) {
  // Same project, title, status and figures; only the terminal and shell differ.
  SessionRow a = row("alpha", "needs", 1), b = row("alpha", "needs", 2);
  b.seq = a.seq;
  const auto both = keyOf({a, b});
  ASSERT_EQ(both.size(), 3u);  // header, a, b
  EXPECT_NE(both[1], both[2]);
  EXPECT_NE(keyOf({a}), keyOf({b}));
  // Two desktop-app windows differ by their window id alone.
  SessionRow d1 = row("Claude App", "done", 3), d2 = d1;
  d1.isDesktop = d2.isDesktop = true;
  d1.desktopWid = 10;
  d2.desktopWid = 11;
  EXPECT_NE(keyOf({d1}), keyOf({d2}));
  // Agent rows carry their parent's identity.
  for (SessionRow* r : {&a, &b}) {
    r->bgAgents = 1;
    r->agents = {agent("agent-1", loop.wallNow() - 30)};
  }
  model.toggleAgentExpanded(a.tty);
  model.toggleAgentExpanded(b.tty);
  const auto withAgents = keyOf({a});
  const auto otherParent = keyOf({b});
  ASSERT_EQ(withAgents.size(), 3u);
  EXPECT_TRUE(withAgents[2].starts_with("A"));
  EXPECT_NE(withAgents[2], otherParent[2]);
}

TEST_F(SessionListRenderKeyTest, NeighboursHeadersAndRunningAgentsShapeTheKey) {
  SessionRow a = row("alpha", "working", 1), b = row("alpha", "done", 2);
  a.bgAgents = 2;
  a.agents = {agent("agent-1", loop.wallNow() - 30), agent("agent-2", loop.wallNow() - 90)};
  const auto folded = keyOf({a, b});
  model.toggleAgentExpanded(a.tty);
  const auto expanded = keyOf({a, b});
  // header, a, agent, agent, b: a is no longer last before the header ends the run.
  ASSERT_EQ(expanded.size(), 5u);
  EXPECT_NE(folded[1], expanded[1]);
  EXPECT_NE(expanded[2], expanded[3]);  // only the last agent is the last node
  model.togglePin(a.cwd);
  EXPECT_NE(keyOf({a, b})[0], expanded[0]);
  model.toggleCollapse(a.cwd);
  EXPECT_EQ(keyOf({a, b}).size(), 1u);
  model.toggleCollapse(a.cwd);
  // A running agent's shown duration moves on with the clock.
  const auto now = keyOf({a, b});
  advance(61);
  EXPECT_NE(keyOf({a, b}), now);
}

}  // namespace
}  // namespace gp
