// Drag reordering through the presenter over a real session list: a drag
// from a row's handle to a point, the order the model saves, the drops the
// list refuses, a reload between the press and the drop, and what the table
// shows meanwhile (the faded placeholder, the gap marker).
#include <gtest/gtest.h>

#include <functional>

#include "app/shell/HandleProviding.h"
#include "platform/ui/DraggingSession.h"
#include "platform/ui/TableRowView.h"
#include "tests/shell/ListFixture.h"

namespace gp {
namespace {

class SessionListDropTest : public test::ListFixture {
 protected:
  // alpha: pts1 pts2 pts3; beta: pts4; gamma: pts5.
  // Rows: 0 alpha, 1-3 its sessions, 4 beta, 5 pts4, 6 gamma, 7 pts5.
  std::vector<SessionRow> sample() {
    return {row("alpha", "working", 1), row("alpha", "done", 2), row("alpha", "idle", 3), row("beta", "needs", 4),
            row("gamma", "working", 5)};
  }

  // Presses the handle of `row`, moves to the point `to` gives (asked after
  // the press, which may fold the list) and lets go there.
  void dragFrom(int r, const std::function<Point()>& to) {
    auto* handled = dynamic_cast<HandleProviding*>(table().viewAtRow(r, false));
    ASSERT_NE(handled, nullptr) << "row " << r << " has no handle";
    presenter.mouseDown(centreOnScreen(handled->dragHandle()));
    ASSERT_NE(app.draggingSession(), nullptr);
    const Point target = to();
    presenter.mouseDragged(target);
    presenter.mouseUp(target);
    settle();
  }
  // The top edge of a row (a drop above it), or below the last row.
  std::function<Point()> above(int r) {
    return [this, r] { return onScreen(r, 0.5, 0.05); };
  }
  std::function<Point()> belowLast() {
    return [this] { return onScreen(table().numberOfRows() - 1, 0.5, 1.6); };
  }

  std::vector<std::string> sessionsOf(const std::string& project) {
    std::vector<std::string> out;
    for (const SessionRow& r : model.orderedSessions("/work/" + project)) out.push_back(r.tty);
    return out;
  }
  std::vector<std::string> headers() {
    std::vector<std::string> out;
    for (const DisplayItem& item : list->items())
      if (const auto* h = item.header()) out.push_back(h->folder);
    return out;
  }
  std::optional<UserDefaults::StringListMap> savedChildOrder() {
    return defaults.getStringListMap(ListModel::kChildOrderKey);
  }
};

TEST_F(SessionListDropTest, ASessionMovesOnlyWithinItsOwnProject) {
  struct Case {
    const char* what;
    int source;
    bool toEnd;  // dropped below the last row instead of above `target`
    int target;
    std::vector<std::string> order;
  };
  const std::vector<Case> cases{
      {"the first session dropped at the group's end goes last", 1, false, 4, {"pts2", "pts3", "pts1"}},
      {"the last session dropped under the header goes first", 3, false, 1, {"pts3", "pts1", "pts2"}},
      {"dropped above its own header it goes first", 2, false, 0, {"pts2", "pts1", "pts3"}},
      {"dropped into another project it goes last in its own", 1, false, 6, {"pts2", "pts3", "pts1"}},
      {"dropped below the whole list it goes last in its own", 2, true, 0, {"pts1", "pts3", "pts2"}},
      {"dropped where it stands nothing moves", 2, false, 2, {"pts1", "pts2", "pts3"}},
  };
  for (const Case& c : cases) {
    model.setChildOrder({}, "/work/alpha");
    showList(sample());
    ASSERT_EQ(sessionsOf("alpha"), (std::vector<std::string>{"pts1", "pts2", "pts3"})) << c.what;
    dragFrom(c.source, c.toEnd ? belowLast() : above(c.target));
    EXPECT_EQ(sessionsOf("alpha"), c.order) << c.what;
    ASSERT_TRUE(savedChildOrder()) << c.what;
    EXPECT_EQ(savedChildOrder()->at("/work/alpha"), c.order) << c.what;
    EXPECT_EQ(headers(), (std::vector<std::string>{"alpha", "beta", "gamma"})) << c.what;
    // The table shows the new order.
    for (size_t i = 0; i < c.order.size(); ++i) EXPECT_EQ(list->items()[1 + i].child()->row.tty, c.order[i]) << c.what;
  }
}

TEST_F(SessionListDropTest, AHeaderMovesItsProjectAndTheFoldsComeBack) {
  struct Case {
    const char* what;
    int header;  // row of the header, unfolded
    std::function<Point()> to;
    std::vector<std::string> order;  // shown and saved
  };
  // Folded during the drag, the list is the three headers at rows 0 to 2.
  const std::vector<Case> cases{
      {"beta dropped above alpha goes first", 4, above(0), {"beta", "alpha", "gamma"}},
      {"alpha dropped below the list goes last", 0, belowLast(), {"beta", "gamma", "alpha"}},
      {"gamma dropped above beta goes between", 6, above(1), {"alpha", "gamma", "beta"}},
  };
  for (const Case& c : cases) {
    model.setFolderOrder({});
    showList(sample());
    layoutChanges = 0;
    dragFrom(c.header, c.to);
    EXPECT_EQ(headers(), c.order) << c.what;
    std::vector<std::string> saved;
    for (const std::string& name : c.order) saved.push_back("/work/" + name);
    EXPECT_EQ(defaults.getStringList(ListModel::kFolderOrderKey), saved) << c.what;
    EXPECT_EQ(list->items().size(), 8u) << c.what << ": every group unfolded again";
    EXPECT_FALSE(table().isDraggingHeader()) << c.what;
  }
}

TEST_F(SessionListDropTest, AHeaderDragThatEndsOutsideTheListStoresNothing) {
  showList(sample());
  dragFrom(4, [this] { return window->convertPointToScreen({-80, -80}); });
  EXPECT_EQ(headers(), (std::vector<std::string>{"alpha", "beta", "gamma"}));
  EXPECT_EQ(list->items().size(), 8u);
  EXPECT_FALSE(defaults.getStringList(ListModel::kFolderOrderKey).has_value());
}

// The list reloads between the press and the drop (a refresh every 2.5 s
// while the pointer is down): the drop must move the session that was
// pressed, wherever it stands now, and never the one now at its old row.
TEST_F(SessionListDropTest, AReloadBetweenPressAndDropMovesTheDraggedSession) {
  showList(sample());
  auto* handled = dynamic_cast<HandleProviding*>(table().viewAtRow(1, false));
  ASSERT_NE(handled, nullptr);
  presenter.mouseDown(centreOnScreen(handled->dragHandle()));  // pts1, at row 1
  ASSERT_NE(app.draggingSession(), nullptr);

  // A new alpha session with a lower number sorts first: pts1 is row 2 now
  // and row 1 holds pts0.
  std::vector<SessionRow> rows = sample();
  rows.insert(rows.begin(), row("alpha", "needs", 0));
  list->reload(rows);
  settle();
  ASSERT_EQ(list->items()[1].child()->row.tty, "pts0");
  ASSERT_EQ(list->items()[2].child()->row.tty, "pts1");
  // The placeholder followed the dragged session to its new row.
  EXPECT_DOUBLE_EQ(table().rowViewAtRow(2, false)->alpha(), ReorderTableView::kPlaceholderAlpha);
  EXPECT_DOUBLE_EQ(table().rowViewAtRow(1, false)->alpha(), 1);

  const Point end = onScreen(5, 0.5, 0.05);  // above beta: the end of alpha's group
  presenter.mouseDragged(end);
  presenter.mouseUp(end);
  settle();
  EXPECT_EQ(sessionsOf("alpha"), (std::vector<std::string>{"pts0", "pts2", "pts3", "pts1"}));
}

TEST_F(SessionListDropTest, ADragWhoseRowWentAwayIsRefused) {
  showList(sample());
  auto* handled = dynamic_cast<HandleProviding*>(table().viewAtRow(1, false));
  ASSERT_NE(handled, nullptr);
  presenter.mouseDown(centreOnScreen(handled->dragHandle()));
  std::vector<SessionRow> rows = sample();
  rows.erase(rows.begin());  // pts1's session ended
  list->reload(rows);
  settle();
  const Point end = onScreen(3, 0.5, 0.05);
  presenter.mouseDragged(end);
  EXPECT_EQ(app.draggingSession()->currentOperation(), dragop::kNone);
  EXPECT_EQ(table().dropGapRow(), -1);
  presenter.mouseUp(end);
  EXPECT_FALSE(savedChildOrder().has_value());
}

// Drags that did not start in a list, carrying texts that name no row: an
// index (what a drag once carried), a sign, words, a huge number, an agent
// row's token. Each is refused and nothing is stored.
TEST_F(SessionListDropTest, DropsThatNameNoMovableRowAreRefused) {
  SessionRow withAgent = row("alpha", "working", 1);
  withAgent.bgAgents = 1;
  withAgent.agents = {agent("agent-1", loop.wallNow() - 10)};
  model.toggleAgentExpanded(withAgent.tty);
  showList({withAgent, row("alpha", "done", 2), row("beta", "needs", 4)});
  ASSERT_TRUE(list->items()[2].isAgent());
  const std::string agentToken = list->dragToken(2);
  auto stranger = std::make_shared<View>(Rect::make(0, 0, 10, 10));
  window->contentView()->addSubview(stranger);
  for (const std::string text : {"1", "+2", "-1", "abc", "99999999999999999999", "", agentToken.c_str()}) {
    DraggingItem item;
    item.item.setString(kReorderPasteboardType, text);
    item.draggingFrame = Rect::make(0, 0, 10, 10);
    DraggingSession* drag = DraggingSession::begin(*stranger, {item}, Event::mouse(EventType::LeftMouseDown, {5, 5}),
                                                   nullptr);
    ASSERT_NE(drag, nullptr);
    EXPECT_EQ(drag->drop(onScreen(4, 0.5, 0.05)), dragop::kNone) << "'" << text << "'";
    app.endDraggingSession();
  }
  EXPECT_FALSE(savedChildOrder().has_value());
  EXPECT_FALSE(defaults.getStringList(ListModel::kFolderOrderKey).has_value());
}

TEST_F(SessionListDropTest, TheDraggedRowWaitsAsAPlaceholderAndAMarkerSlidesToTheGap) {
  showList(sample());
  auto* handled = dynamic_cast<HandleProviding*>(table().viewAtRow(1, false));
  ASSERT_NE(handled, nullptr);
  presenter.mouseDown(centreOnScreen(handled->dragHandle()));
  TableRowView* dragged = table().rowViewAtRow(1, false);
  // The press only marks the table; the fade starts in the display pass.
  EXPECT_FALSE(dragged->layer()->hasAnimations());
  EXPECT_DOUBLE_EQ(dragged->alpha(), 1);
  settle();
  EXPECT_TRUE(dragged->layer()->hasAnimations());  // fading to the placeholder
  advance(1);
  EXPECT_DOUBLE_EQ(dragged->alpha(), ReorderTableView::kPlaceholderAlpha);
  EXPECT_EQ(table().dropGapRow(), -1);

  struct Step {
    Point at;
    int gap;
  };
  // Over beta's group the marker stays at the end of alpha's.
  const std::vector<Step> steps{{onScreen(3, 0.5, 0.05), 3}, {onScreen(2, 0.5, 0.05), 2}, {onScreen(6, 0.5, 0.5), 4}};
  for (const Step& s : steps) {
    presenter.mouseDragged(s.at);
    EXPECT_EQ(table().dropGapRow(), s.gap);
    View& gap = table().dropGapView();
    EXPECT_FALSE(gap.isHidden());
    EXPECT_NEAR(gap.frame().midY(), table().rectOfRow(s.gap).minY(), 1e-9);
  }
  // A move from one gap to another slides the marker, from the display pass on.
  EXPECT_FALSE(table().dropGapView().layer()->hasAnimations());
  settle();
  EXPECT_TRUE(table().dropGapView().layer()->hasAnimations());
  presenter.mouseUp(onScreen(6, 0.5, 0.5));
  advance(1);
  EXPECT_TRUE(table().dropGapView().isHidden());
  EXPECT_EQ(table().draggedToken(), "");
  // The dropped session stands at its new row, fully shown again.
  EXPECT_EQ(list->items()[3].child()->row.tty, "pts1");
  EXPECT_DOUBLE_EQ(table().rowViewAtRow(3, false)->alpha(), 1);
}

}  // namespace
}  // namespace gp
