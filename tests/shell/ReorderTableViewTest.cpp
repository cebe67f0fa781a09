// The session table's hover lift, pin, handle drags and row menus, driven
// through the presenter over a real session list (the list is the table's
// coordinator).
#include <gtest/gtest.h>

#include "app/shell/ChildCell.h"
#include "app/shell/HeaderCell.h"
#include "platform/ui/DraggingSession.h"
#include "platform/ui/Menu.h"
#include "platform/ui/TableRowView.h"
#include "tests/shell/ListFixture.h"

namespace gp {
namespace {

using test::layerNamed;

class ReorderTableViewTest : public test::ListFixture {
 protected:
  // alpha (expanded): session 1 with two agent rows, session 2; beta (folded).
  // Rows: 0 alpha, 1 s1, 2 agent, 3 agent, 4 s2, 5 beta.
  void showGroups() {
    SessionRow a = row("alpha", "working", 1);
    a.bgAgents = 2;
    a.agents = {agent("agent-1", loop.wallNow() - 40), agent("agent-2", loop.wallNow() - 20)};
    model.toggleAgentExpanded(a.tty);
    model.toggleCollapse("/work/beta");
    showList({a, row("alpha", "done", 2), row("beta", "working", 3)});
    ASSERT_EQ(table().numberOfRows(), 6);
  }
  // The point a slice's lift scales about (its transform's fixed point), in
  // the table's coordinates.
  Point liftCentre(int r) {
    View* cell = table().viewAtRow(r, false);
    const AffineTransform t = layerNamed(*cell, "fill")->transform;
    const Point inCard{t.tx / (1 - t.a), t.ty / (1 - t.d)};
    return test::viewNamed(*cell, "card")->convertPointTo(inCard, &table());
  }
  bool raised(int r) { return table().rowViewAtRow(r, false)->isRaised(); }
  double railHeight(int r) { return layerNamed(*table().viewAtRow(r, false), "bar")->bounds.size.height; }
};

TEST_F(ReorderTableViewTest, HoverLiftsACardAGroupOrACluster) {
  showGroups();
  struct Case {
    const char* what;
    int hovered;
    std::vector<int> rows;
    HoverLift lift;
  };
  const std::vector<Case> cases{
      {"an expanded header rises with its whole group", 0, {0, 1, 2, 3, 4}, HoverLift::group},
      {"a session with agent rows rises with them", 1, {1, 2, 3}, HoverLift::group},
      {"an agent row rises alone", 2, {2}, HoverLift::card},
      {"a session without agent rows rises alone", 4, {4}, HoverLift::card},
      {"a folded header rises alone, as a group of one", 5, {5}, HoverLift::group},
  };
  for (const Case& c : cases) {
    presenter.moveMouse(onScreen(c.hovered));
    settle();
    EXPECT_EQ(table().hoveredRow(), c.hovered) << c.what;
    EXPECT_EQ(table().renderedRows(), c.rows) << c.what;
    EXPECT_EQ(table().renderedLift(), c.lift) << c.what;
    for (int r = 0; r < table().numberOfRows(); ++r)
      EXPECT_EQ(raised(r), std::find(c.rows.begin(), c.rows.end(), r) != c.rows.end()) << c.what << ", row " << r;
  }
}

TEST_F(ReorderTableViewTest, AGroupLiftScalesEverySliceAboutOneCentre) {
  showGroups();
  presenter.moveMouse(onScreen(0));
  advance(1);  // past the 0.16 s lift
  Rect group = table().rectOfRow(0);
  for (int r = 1; r <= 4; ++r) group = group.united(table().rectOfRow(r));
  for (int r = 0; r <= 4; ++r) {
    const Point c = liftCentre(r);
    EXPECT_NEAR(c.x, group.midX(), 1e-6) << "row " << r;
    EXPECT_NEAR(c.y, group.midY(), 1e-6) << "row " << r;
  }
  // Only the header and the session at the head of its cluster are
  // emphasised among sessions: rows of a header's group are not.
  EXPECT_DOUBLE_EQ(railHeight(1), 18);
  presenter.moveMouse(onScreen(1));
  advance(1);
  EXPECT_DOUBLE_EQ(railHeight(1), 18 * 1.35);
  presenter.moveMouse(onScreen(4));
  advance(1);
  EXPECT_DOUBLE_EQ(railHeight(1), 18);
  EXPECT_DOUBLE_EQ(railHeight(4), 18 * 1.35);
}

TEST_F(ReorderTableViewTest, APinThatBeatsTheHoverHoldsUntilThePointerMoves) {
  showGroups();
  int moved = 0;
  table().onPointerMoved = [&] { ++moved; };
  presenter.moveMouse(onScreen(4));
  table().setPinnedRow(5, true);
  EXPECT_EQ(table().renderedRows(), std::vector<int>{5});
  // The first movement takes the pin's priority; the lift follows the
  // pointer once it crosses into another row.
  presenter.moveMouse(onScreen(4, 0.3));
  EXPECT_EQ(moved, 1);
  EXPECT_FALSE(table().pinBeatsHover());
  EXPECT_EQ(table().renderedRows(), std::vector<int>{5});
  presenter.moveMouse(onScreen(1));
  EXPECT_EQ(moved, 1);
  EXPECT_EQ(table().renderedRows(), (std::vector<int>{1, 2, 3}));
  // Without priority the pin rises only while the pointer is over no row.
  presenter.moveMouse(window->convertPointToScreen({-50, -50}));
  EXPECT_EQ(table().hoveredRow(), -1);
  EXPECT_EQ(table().renderedRows(), std::vector<int>{5});
}

TEST_F(ReorderTableViewTest, AReloadForgetsTheLiftsAndLiftsTheRowUnderARestingPointer) {
  showGroups();
  presenter.moveMouse(onScreen(4));
  advance(1);
  ASSERT_EQ(table().renderedRows(), std::vector<int>{4});
  std::vector<SessionRow> rows = model.rows;
  rows[1].status = SessionStatus::needs;
  list->reload(rows);
  EXPECT_EQ(table().renderedRows(), std::vector<int>{4});
  EXPECT_EQ(table().renderedLift(), HoverLift::card);
  // Re-lifted without animation: the card is scaled at once.
  EXPECT_FALSE(layerNamed(*table().viewAtRow(4, false), "fill")->hasAnimations());
  EXPECT_NE(layerNamed(*table().viewAtRow(4, false), "fill")->transform, AffineTransform());
}

// The host re-tracks the pointer after the rows moved under it.
TEST_F(ReorderTableViewTest, RowsScrollingUnderARestingPointerTakeTheLift) {
  std::vector<SessionRow> rows;
  for (int i = 0; i < 12; ++i) rows.push_back(row("alpha", "working", i));
  showList(rows, {384, 300});
  const Point resting = onScreen(2);
  presenter.moveMouse(resting);
  ASSERT_EQ(table().hoveredRow(), 2);
  presenter.scroll(resting, 0, -108);  // two session rows further down
  settle();
  const int now = table().rowAtPoint(table().convertPointFrom(window->convertPointFromScreen(resting), nullptr));
  EXPECT_GT(now, 2);
  EXPECT_EQ(table().hoveredRow(), now);
  EXPECT_EQ(table().renderedRows(), std::vector<int>{now});
}

TEST_F(ReorderTableViewTest, HandlesStartDragsOnlyWhileGroupedByProject) {
  showGroups();
  auto* cell = cellAt<ChildCell>(4);
  ASSERT_NE(cell, nullptr);
  const Point rail = centreOnScreen(cell->dragHandle());
  presenter.mouseDown(rail);
  DraggingSession* drag = app.draggingSession();
  ASSERT_NE(drag, nullptr);
  ASSERT_EQ(drag->items().size(), 1u);
  // The drag names the session, not its place in the list.
  EXPECT_EQ(drag->items()[0].item.string(kReorderPasteboardType), "session:" + row("alpha", "done", 2).id());
  presenter.mouseUp(rail);
  EXPECT_TRUE(jumps.empty());  // the press went to the drag, not to a click

  settings.setSortMode(AppSettings::SortMode::status);
  settle();
  int r = -1;
  for (int i = 0; i < table().numberOfRows(); ++i)
    if (const auto* c = list->items()[static_cast<size_t>(i)].child(); c && c->row.shellPid == 1002) r = i;
  cell = cellAt<ChildCell>(r);
  ASSERT_NE(cell, nullptr);
  presenter.click(centreOnScreen(cell->dragHandle()));
  EXPECT_EQ(app.draggingSession(), nullptr);
  ASSERT_EQ(jumps.size(), 1u);
  EXPECT_EQ(jumps[0].shellPid, 1002);
}

TEST_F(ReorderTableViewTest, AHeaderDragFoldsEveryGroupAndEndsOnce) {
  showGroups();
  auto* beta = cellAt<HeaderCell>(5);
  ASSERT_NE(beta, nullptr);
  const Point badge = centreOnScreen(beta->dragHandle());
  presenter.mouseDown(badge);
  DraggingSession* drag = app.draggingSession();
  ASSERT_NE(drag, nullptr);
  // Folded, the list is two headers; the drag names beta's group.
  EXPECT_EQ(list->items().size(), 2u);
  EXPECT_EQ(drag->items()[0].item.string(kReorderPasteboardType), "group:/work/beta");
  EXPECT_TRUE(table().isDraggingHeader());
  drag->cancel();
  EXPECT_FALSE(table().isDraggingHeader());
  // The folds from before the drag are back: alpha open, beta folded.
  EXPECT_EQ(list->items().size(), 6u);
  EXPECT_EQ(layoutChanges, 2);  // one refresh to fold, one to restore
}

TEST_F(ReorderTableViewTest, RowMenusComeFromTheOwnerForRowsOnly) {
  showGroups();
  std::vector<int> asked;
  table().contextMenuProvider = [&](int r) {
    asked.push_back(r);
    return r == 0 ? std::make_shared<Menu>("alpha") : nullptr;
  };
  auto at = [&](int r, double fy) {
    const Rect rect = table().rectOfRow(r);
    const Point inHost = table().convertPointTo({rect.midX(), rect.minY() + rect.size.height * fy}, nullptr);
    return table().menuForEvent(Event::mouse(EventType::RightMouseDown, inHost));
  };
  EXPECT_NE(at(0, 0.5), nullptr);
  EXPECT_EQ(at(1, 0.5), nullptr);
  EXPECT_EQ(at(5, 3.0), nullptr);  // below the last row: the owner is not asked
  EXPECT_EQ(asked, (std::vector<int>{0, 1}));
}

}  // namespace
}  // namespace gp
