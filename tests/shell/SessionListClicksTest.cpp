// Clicks on the session list through the presenter: what each kind of row
// does, where on a row a click counts as the chevron or the agent badge, and
// that a click always reaches the session the row stands for.
#include <gtest/gtest.h>

#include "app/shell/ChildCell.h"
#include "app/shell/HeaderCell.h"
#include "tests/shell/ListFixture.h"

namespace gp {
namespace {

class SessionListClicksTest : public test::ListFixture {
 protected:
  int rowOf(std::int32_t shellPid) {
    for (size_t i = 0; i < list->items().size(); ++i)
      if (const auto* c = list->items()[i].child(); c && c->row.shellPid == shellPid) return static_cast<int>(i);
    return -1;
  }
  std::vector<std::int32_t> jumpedPids() {
    std::vector<std::int32_t> out;
    for (const SessionRow& r : jumps) out.push_back(r.shellPid);
    return out;
  }
};

TEST_F(SessionListClicksTest, ClicksAndDoubleClicksReachOnJumpWithTheirRow) {
  showList({row("alpha", "working", 1), row("alpha", "done", 2), row("beta", "needs", 3)});
  presenter.click(onScreen(rowOf(1002)));
  EXPECT_EQ(jumpedPids(), (std::vector<std::int32_t>{1002}));
  jumps.clear();
  // Each click of a double click acts, on the same row.
  presenter.click(onScreen(rowOf(1003)), MouseButton::Left, 1);
  presenter.click(onScreen(rowOf(1003)), MouseButton::Left, 2);
  EXPECT_EQ(jumpedPids(), (std::vector<std::int32_t>{1003, 1003}));
  jumps.clear();
  // Below the last row nothing happens.
  presenter.click(onScreen(table().numberOfRows() - 1, 0.5, 3.0));
  EXPECT_TRUE(jumps.empty());
}

TEST_F(SessionListClicksTest, AClickReachesTheLiveSessionAfterALookAlikeTookItsPlace) {
  // The same project, title, status and number: only the terminal differs.
  SessionRow gone = row("alpha", "needs", 1), live = row("alpha", "needs", 2);
  live.seq = gone.seq;
  showList({gone});
  list->reload({live});
  settle();
  presenter.click(onScreen(1));
  ASSERT_EQ(jumps.size(), 1u);
  EXPECT_EQ(jumps[0].id(), live.id());
}

TEST_F(SessionListClicksTest, AgentRowsJumpToTheirSessionAndTheBadgeFoldsThem) {
  SessionRow a = row("alpha", "working", 1);
  a.bgAgents = 2;
  a.agents = {agent("agent-1", loop.wallNow() - 40), agent("agent-2", loop.wallNow() - 20)};
  showList({a});
  auto* cell = cellAt<ChildCell>(1);
  ASSERT_NE(cell, nullptr);
  View* badge = test::viewNamed(*cell, "agents");
  ASSERT_NE(badge, nullptr);
  presenter.click(centreOnScreen(*badge));
  EXPECT_TRUE(jumps.empty());
  EXPECT_EQ(layoutChanges, 1);
  ASSERT_EQ(list->items().size(), 4u);  // header, session, two agents
  presenter.click(onScreen(3));
  ASSERT_EQ(jumps.size(), 1u);
  EXPECT_EQ(jumps[0].shellPid, a.shellPid);
  // Without agents the badge's place is just part of the row: a jump.
  jumps.clear();
  SessionRow plain = row("alpha", "working", 1);
  list->reload({plain});
  settle();
  const Point where = centreOnScreen(*badge);
  presenter.click(where);
  EXPECT_EQ(jumps.size(), 1u);
}

TEST_F(SessionListClicksTest, HeadersFoldByTheChevronOrJumpToTheMostPressingSession) {
  SessionRow done = row("alpha", "done", 1), needs = row("alpha", "needs", 2), idle = row("alpha", "idle", 3);
  showList({done, needs, idle, row("beta", "working", 4)});
  auto* header = cellAt<HeaderCell>(0);
  ASSERT_NE(header, nullptr);
  presenter.click(onScreen(0, 0.4));
  ASSERT_EQ(jumps.size(), 1u);
  EXPECT_EQ(jumps[0].shellPid, needs.shellPid);  // a "needs" session beats an earlier "done" one

  // 5 points right of the chevron's drawn edge still counts as the chevron.
  View* chevron = test::viewNamed(*header, "chevron");
  ASSERT_NE(chevron, nullptr);
  const Rect r = chevron->convertRectTo(chevron->bounds(), nullptr);
  presenter.click(window->convertPointToScreen({r.maxX() + 5, r.midY()}));
  EXPECT_EQ(jumps.size(), 1u);
  EXPECT_TRUE(list->items()[0].header()->collapsed);
  EXPECT_EQ(list->items().size(), 3u);  // alpha folded, beta and its session
}

TEST_F(SessionListClicksTest, StatusHeadersFoldAnywhereAndEmptyProjectsJumpToAPlaceholder) {
  settings.setSortMode(AppSettings::SortMode::status);
  showList({row("alpha", "working", 1), row("beta", "done", 2)});
  ASSERT_TRUE(list->items()[0].isHeader());
  presenter.click(onScreen(0, 0.3));
  EXPECT_TRUE(jumps.empty());
  EXPECT_TRUE(list->items()[0].header()->collapsed);

  settings.setSortMode(AppSettings::SortMode::custom);
  model.setEmptyProjects({"/work/gamma"});
  list->reload({});
  settle();
  ASSERT_EQ(list->items().size(), 1u);
  presenter.click(onScreen(0, 0.4));
  ASSERT_EQ(jumps.size(), 1u);
  EXPECT_EQ(jumps[0].shellPid, 0);
  EXPECT_EQ(jumps[0].status, SessionStatus::idle);
  EXPECT_EQ(jumps[0].cwd, "/work/gamma");
  EXPECT_EQ(jumps[0].folder, "gamma");
}

}  // namespace
}  // namespace gp
