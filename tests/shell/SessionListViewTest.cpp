// The session list's reloads: the table rebuilds only when the render key
// changed, cells are reused and never rebuilt for a changed value, settings
// changes and user actions rebuild at once and report the layout change,
// and the list's height follows its rows.
#include <gtest/gtest.h>

#include <set>

#include "app/settings/Theme.h"
#include "app/shell/ChildCell.h"
#include "app/shell/HeaderCell.h"
#include "app/widgets/AgentCell.h"
#include "tests/shell/ListFixture.h"

namespace gp {
namespace {

using test::layerNamed;
using test::texts;

class SessionListViewTest : public test::ListFixture {
 protected:
  // Every cell the table shows now, by row.
  std::vector<View*> cells() {
    std::vector<View*> out;
    for (int r = 0; r < table().numberOfRows(); ++r) out.push_back(table().viewAtRow(r, false));
    return out;
  }
};

TEST_F(SessionListViewTest, AnUnchangedKeyLeavesTheTableAndItsItemsAlone) {
  SessionRow a = row("alpha", "working", 1);
  showList({a, row("alpha", "done", 2)});
  const std::vector<View*> before = cells();
  const std::string shownTitle = list->items()[1].child()->row.title;
  a.title = "renamed";  // not drawn
  list->reload({a, row("alpha", "done", 2)});
  EXPECT_EQ(list->items()[1].child()->row.title, shownTitle);
  EXPECT_EQ(cells(), before);
  EXPECT_EQ(layoutChanges, 0);  // a reload never reports one
}

TEST_F(SessionListViewTest, AReloadWithOneChangedValueReusesEveryCell) {
  std::vector<SessionRow> rows;
  for (int i = 0; i < 6; ++i) rows.push_back(row(i < 3 ? "alpha" : "beta", "working", i));
  rows[1].bgAgents = 1;
  rows[1].agents = {agent("agent-1", loop.wallNow() - 40)};
  model.toggleAgentExpanded(rows[1].tty);
  showList(rows);
  const std::vector<View*> before = cells();
  ASSERT_EQ(before.size(), 9u);  // 2 headers, 6 sessions, 1 agent
  for (View* c : before) ASSERT_NE(c, nullptr);
  const std::set<View*> known(before.begin(), before.end());

  rows[4].status = SessionStatus::needs;
  list->reload(rows);
  settle();
  // The same cell objects, each at the row it showed before.
  EXPECT_EQ(cells(), before);
  EXPECT_EQ(table().reusableViewCount(SessionListView::kChildId), 0u);
  int at = -1;
  for (size_t i = 0; i < list->items().size(); ++i)
    if (const auto* c = list->items()[i].child(); c && c->row.shellPid == rows[4].shellPid) at = static_cast<int>(i);
  auto* changed = cellAt<ChildCell>(at);
  ASSERT_NE(changed, nullptr);
  EXPECT_TRUE(known.count(changed));
  const std::vector<std::string> shown = texts(*changed->layer());
  EXPECT_NE(std::find(shown.begin(), shown.end(), "Needs Attention"), shown.end());
}

TEST_F(SessionListViewTest, TheEmptyLabelShowsOnlyWithoutItems) {
  showList({});
  // The very first reload, with nothing running, already shows the label.
  EXPECT_FALSE(list->emptyLabel().isHidden());
  EXPECT_EQ(list->emptyLabel().text(), "No Claude sessions running");
  EXPECT_EQ(table().numberOfRows(), 0);
  list->reload({});
  EXPECT_FALSE(list->emptyLabel().isHidden());
  list->reload({row("alpha", "idle", 1)});
  EXPECT_TRUE(list->emptyLabel().isHidden());
  list->reload({});
  EXPECT_FALSE(list->emptyLabel().isHidden());
  EXPECT_EQ(list->emptyLabel().text(), "No Claude sessions running");
  EXPECT_EQ(table().numberOfRows(), 0);
  list->reload({row("alpha", "idle", 1)});
  EXPECT_TRUE(list->emptyLabel().isHidden());
}

TEST_F(SessionListViewTest, TheScrollerAlwaysFloatsOverTheRows) {
  showList({row("alpha", "working", 1)});
  list->scrollView().setScrollerStyle(ScrollerStyle::Legacy);
  EXPECT_EQ(list->scrollView().scrollerStyle(), ScrollerStyle::Overlay);
  settle();
  EXPECT_EQ(list->scrollView().contentView().frame().size.width, 384);
  EXPECT_EQ(list->scrollView().contentInsets(), SessionListView::kContentInsets);
}

TEST_F(SessionListViewTest, SettingsChangesRebuildAtOnceAndReportTheLayout) {
  showList({row("alpha", "working", 1)});
  const std::vector<View*> before = cells();
  settings.setShowTokens(settings.showTokens());  // posts, though nothing visible changed
  EXPECT_EQ(layoutChanges, 1);
  settings.setSortMode(AppSettings::SortMode::status);
  EXPECT_EQ(layoutChanges, 2);
  ASSERT_TRUE(list->items()[0].isHeader());
  EXPECT_EQ(list->items()[0].header()->kind.kind, HeaderKind::Kind::status);
  EXPECT_EQ(cells().size(), before.size());
}

TEST_F(SessionListViewTest, ContentHeightIsTheSumOfTheRowHeights) {
  SessionRow a = row("alpha", "working", 1);
  a.bgAgents = 1;
  a.agents = {agent("agent-1", loop.wallNow() - 40)};
  model.toggleAgentExpanded(a.tty);
  showList({a, row("alpha", "done", 2)});
  // header, session, agent, session
  EXPECT_DOUBLE_EQ(list->contentHeight(), 46 + 54 + Theme::agentRowHeight + 54);
  EXPECT_DOUBLE_EQ(table().totalHeight(), list->contentHeight());
  EXPECT_DOUBLE_EQ(table().rectOfRow(2).size.height, Theme::agentRowHeight);
}

TEST_F(SessionListViewTest, CardsCloseTheirRunOnlyBeforeAHeaderOrTheEnd) {
  SessionRow a = row("alpha", "working", 1);
  a.bgAgents = 2;
  a.agents = {agent("agent-1", loop.wallNow() - 40), agent("agent-2", loop.wallNow() - 20)};
  model.toggleAgentExpanded(a.tty);
  showList({a, row("beta", "done", 2)});
  // alpha header, a, agent, agent, beta header, b
  auto corners = [&](int r) {
    View* cell = table().viewAtRow(r, false);
    return cell ? layerNamed(*cell, "fill")->maskedCorners : CornerMask{999};
  };
  // The session followed by its agents is a middle slice; the last agent
  // before the next header and the last session close their cards.
  EXPECT_EQ(corners(1), SliceGeometry::roundedCorners(SliceRole::middle));
  EXPECT_EQ(corners(2), SliceGeometry::roundedCorners(SliceRole::middle));
  EXPECT_EQ(corners(3), SliceGeometry::roundedCorners(SliceRole::bottom));
  EXPECT_EQ(corners(5), SliceGeometry::roundedCorners(SliceRole::bottom));
  EXPECT_EQ(corners(0), SliceGeometry::roundedCorners(SliceRole::top));
}

}  // namespace
}  // namespace gp
