// The keyboard pin over the group headers, Return on it, the focus pin of
// the focused terminal's session, and when the list scrolls to its pin.
#include <gtest/gtest.h>

#include "platform/ui/ClipView.h"
#include "tests/shell/ListFixture.h"

namespace gp {
namespace {

class SessionListKeyboardTest : public test::ListFixture {
 protected:
  // alpha: a working session with two agent rows shown, and a done one;
  // beta: folded; gamma: one needs session.
  std::vector<SessionRow> threeGroups() {
    SessionRow a = row("alpha", "working", 1);
    a.bgAgents = 2;
    a.agents = {agent("agent-1", loop.wallNow() - 40), agent("agent-2", loop.wallNow() - 20)};
    model.toggleAgentExpanded(a.tty);
    model.toggleCollapse("/work/beta");
    return {a, row("alpha", "done", 2), row("beta", "working", 3), row("gamma", "needs", 4)};
  }
  std::string pinned() const { return list->pinnedHeaderKey().value_or("-"); }
  double scrollY() { return table().enclosingClipView()->bounds().origin.y; }
};

TEST_F(SessionListKeyboardTest, ArrowsMoveOverTheHeadersOnly) {
  struct Step {
    int delta;
    std::string header;
  };
  struct Case {
    const char* what;
    std::int32_t focusFirst;  // a session pinned by focus before the keys, or 0
    std::vector<Step> steps;
  };
  const std::vector<Case> cases{
      {"down from nothing pins the first header, then walks and stops at the last", 0,
       {{1, "/work/alpha"}, {1, "/work/beta"}, {1, "/work/gamma"}, {1, "/work/gamma"}}},
      {"up from nothing pins the last header and stops at the first", 0,
       {{-1, "/work/gamma"}, {-1, "/work/beta"}, {-1, "/work/alpha"}, {-1, "/work/alpha"}}},
      {"down over a session pinned by focus starts at the first header, not its own", 1004,
       {{1, "/work/alpha"}}},
  };
  for (const Case& c : cases) {
    showList(threeGroups());
    if (c.focusFirst) list->focusSession(c.focusFirst);
    for (const Step& s : c.steps) {
      list->moveKeyboardSelection(s.delta);
      EXPECT_EQ(pinned(), s.header) << c.what;
      EXPECT_EQ(list->pinnedShellPid(), 0) << c.what;
      EXPECT_TRUE(list->keyboardActive()) << c.what;
    }
    // The pinned header is lifted with its group, ahead of the pointer.
    EXPECT_TRUE(table().pinBeatsHover()) << c.what;
    EXPECT_EQ(table().renderedLift(), HoverLift::group) << c.what;
    model.toggleCollapse("/work/beta");  // back to the cases' starting folds
  }
}

TEST_F(SessionListKeyboardTest, ReturnFoldsStatusGroupsAndJumpsFromProjects) {
  settings.setSortMode(AppSettings::SortMode::status);
  showList({row("alpha", "working", 1), row("beta", "needs", 2)});
  EXPECT_FALSE(list->activateKeyboardSelection());  // nothing pinned
  list->moveKeyboardSelection(1);
  const std::string first = pinned();
  ASSERT_TRUE(first.starts_with("status:"));
  EXPECT_TRUE(list->activateKeyboardSelection());
  EXPECT_TRUE(list->items()[0].header()->collapsed);
  EXPECT_TRUE(list->activateKeyboardSelection());
  EXPECT_FALSE(list->items()[0].header()->collapsed);
  EXPECT_TRUE(jumps.empty());

  settings.setSortMode(AppSettings::SortMode::custom);
  list->moveKeyboardSelection(-1);  // the status key is gone: the last header
  EXPECT_EQ(pinned(), "/work/beta");
  EXPECT_TRUE(list->activateKeyboardSelection());
  EXPECT_TRUE(list->activateKeyboardSelection());
  ASSERT_EQ(jumps.size(), 2u);
  EXPECT_EQ(jumps[0].shellPid, 1002);
  EXPECT_FALSE(list->items().back().isHeader());  // never folded

  // A session pinned by focus: Return jumps to it, from the model's rows.
  list->focusSession(1001);
  EXPECT_TRUE(list->activateKeyboardSelection());
  EXPECT_EQ(jumps.back().shellPid, 1001);
  list->focusSession(4242);  // no such session: the pin goes
  EXPECT_FALSE(list->activateKeyboardSelection());
}

TEST_F(SessionListKeyboardTest, FocusUnfoldsTheSessionsGroupAndScrollsToItOnce) {
  std::vector<SessionRow> rows;
  for (int i = 0; i < 12; ++i) rows.push_back(row(i < 11 ? "alpha" : "zulu", "working", i));
  model.toggleCollapse("/work/zulu");
  showList(rows, {384, 300});
  EXPECT_EQ(scrollY(), -SessionListView::kContentInsets.top);
  const size_t before = list->items().size();
  list->focusSession(1011);
  EXPECT_EQ(list->items().size(), before + 1);  // zulu unfolded
  EXPECT_EQ(layoutChanges, 1);
  const int pinnedRow = table().pinnedRow();
  ASSERT_GE(pinnedRow, 0);
  EXPECT_EQ(list->items()[static_cast<size_t>(pinnedRow)].child()->row.shellPid, 1011);
  EXPECT_FALSE(table().pinBeatsHover());
  const double followed = scrollY();
  EXPECT_GT(followed, 0);

  // The same pin again: reloads do not scroll back to it.
  table().enclosingClipView()->scrollToPoint({0, 0});
  list->reload(rows);
  rows[0].status = SessionStatus::done;
  list->reload(rows);
  EXPECT_EQ(scrollY(), 0);
  // Until the owner asks for one more scroll.
  list->resetScrollFollow();
  list->reload(rows);
  EXPECT_EQ(scrollY(), followed);
  table().enclosingClipView()->scrollToPoint({0, 0});
  list->reload(rows);
  EXPECT_EQ(scrollY(), 0);
}

TEST_F(SessionListKeyboardTest, PointerMovementHandsTheLiftBackToTheHover) {
  showList(threeGroups());
  list->moveKeyboardSelection(-1);  // gamma, the last header
  const int gamma = table().pinnedRow();
  ASSERT_GE(gamma, 0);
  presenter.moveMouse(onScreen(1));
  EXPECT_FALSE(list->keyboardActive());
  EXPECT_EQ(pinned(), "/work/gamma");  // the pin stays
  ASSERT_FALSE(table().renderedRows().empty());
  EXPECT_EQ(table().renderedRows().front(), 1);  // the hovered session and its agents
  EXPECT_EQ(table().renderedLift(), HoverLift::group);
}

}  // namespace
}  // namespace gp
