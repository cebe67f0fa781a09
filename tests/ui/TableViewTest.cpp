// The table view: rows of their own heights, cells reused by identifier,
// clicks, scrolling rows into view, and reordering by drag and drop.
#include <gtest/gtest.h>

#include "platform/ui/DragImageWindow.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableRowView.h"
#include "platform/ui/TableView.h"
#include "tests/ui/WindowTestSupport.h"

namespace gp::wintest {
namespace {

constexpr const char* kRowType = "com.glimmerpod.row";

// A list of rows that makes a cell per row, counts the cells it had to
// create, and reorders itself on drops above a row.
class RowsSource : public TableViewDataSource, public TableViewDelegate {
 public:
  std::vector<std::string> rows;
  std::vector<double> heights;  // empty: the table's
  int created = 0;
  bool dragsRows = true;
  struct Drop {
    int row;
    TableDropOperation op;
    std::string payload;
  };
  std::vector<Drop> validated;
  std::vector<Drop> accepted;
  std::vector<DragOperation> ended;

  int numberOfRows(TableView&) override { return static_cast<int>(rows.size()); }
  std::shared_ptr<View> viewForRow(TableView& table, int row) override {
    std::shared_ptr<View> cell = table.makeView("cell");
    if (!cell) {
      cell = std::make_shared<View>();
      cell->setIdentifier("cell");
      ++created;
    }
    cell->setTag(row);
    return cell;
  }
  double heightOfRow(TableView&, int row) override {
    return heights.empty() ? -1 : heights[static_cast<size_t>(row)];
  }
  std::optional<PasteboardItem> pasteboardItemForRow(TableView&, int row) override {
    if (!dragsRows) return std::nullopt;
    PasteboardItem item;
    item.setString(kRowType, std::to_string(row));
    return item;
  }
  // Only drops between rows; a drop on a row goes above it.
  DragOperation validateDrop(TableView& table, DraggingInfo& info, int row, TableDropOperation op) override {
    validated.push_back({row, op, info.string(kRowType).value_or("")});
    if (!info.string(kRowType)) return dragop::kNone;
    if (op == TableDropOperation::On) table.setDropRow(row, TableDropOperation::Above);
    return dragop::kMove;
  }
  bool acceptDrop(TableView&, DraggingInfo& info, int row, TableDropOperation op) override {
    std::string payload = info.string(kRowType).value_or("");
    accepted.push_back({row, op, payload});
    int from = std::stoi(payload);
    std::string moving = rows[static_cast<size_t>(from)];
    rows.erase(rows.begin() + from);
    rows.insert(rows.begin() + (from < row ? row - 1 : row), moving);
    return true;
  }
  void draggingSessionEnded(TableView&, DraggingSession&, Point, DragOperation op) override { ended.push_back(op); }
};

class TableViewTest : public WindowFixture {
 protected:
  TableViewTest() {
    for (int i = 0; i < 20; ++i) source.rows.push_back("row " + std::to_string(i));
    window = titled(Rect::make(100, 100, 300, 200));
    scroll = std::make_shared<ScrollView>(Rect::make(0, 0, 300, 200));
    scroll->setAutoresizingMask(autoresizing::kWidthSizable | autoresizing::kHeightSizable);
    scroll->setHasVerticalScroller(true);
    table = std::make_shared<TableView>();
    table->setRowHeight(40);
    table->setDataSource(&source);
    table->setDelegate(&source);
    table->registerForDraggedTypes({kRowType});
    scroll->setDocumentView(table);
    window->setContentView(scroll);
    window->makeKeyAndOrderFront();
    window->display();
  }
  // The centre of a row in screen coordinates (the row must be in view).
  Point rowCenterOnScreen(int row, double fraction = 0.5) {
    Rect r = table->rectOfRow(row);
    Point inTable{r.midX(), r.minY() + r.size.height * fraction};
    return window->convertPointToScreen(table->convertPointTo(inTable, nullptr));
  }
  std::vector<int> rowsWithViews() {
    std::vector<int> out;
    table->enumerateAvailableRowViews([&](TableRowView&, int row) { out.push_back(row); });
    return out;
  }

  RowsSource source;
  std::unique_ptr<Window> window;
  std::shared_ptr<ScrollView> scroll;
  std::shared_ptr<TableView> table;
};

TEST_F(TableViewTest, RowGeometryWithPerRowHeights) {
  source.heights = {10, 20, 30};
  source.rows.resize(3);
  table->reloadData();
  table->setIntercellSpacing({0, 2});
  EXPECT_EQ(table->rectOfRow(0), Rect::make(0, 0, 300, 12));
  EXPECT_EQ(table->rectOfRow(2), Rect::make(0, 34, 300, 32));
  EXPECT_EQ(table->rectOfRow(3), Rect{});
  struct Probe {
    Point p;
    int row;
  };
  for (Probe c : {Probe{{5, 0}, 0}, Probe{{5, 11.9}, 0}, Probe{{5, 12}, 1}, Probe{{5, 65}, 2}, Probe{{5, 66}, -1},
                  Probe{{-1, 5}, -1}, Probe{{5, -1}, -1}})
    EXPECT_EQ(table->rowAtPoint(c.p), c.row) << c.p.x << "," << c.p.y;
}

TEST_F(TableViewTest, OnlyRowsInViewHaveViewsAndCellsAreReused) {
  // 200 points of a 40-point row table show rows 0 to 4.
  EXPECT_EQ(rowsWithViews(), (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_EQ(source.created, 5);
  EXPECT_EQ(table->frame().size.height, 800);
  EXPECT_EQ(table->viewAtRow(10, false), nullptr) << "looked up, not made";
  EXPECT_EQ(table->viewAtRow(2, false)->tag(), 2);

  scroll->contentView().scrollToPoint({0, 400});
  window->display();
  EXPECT_EQ(rowsWithViews(), (std::vector<int>{10, 11, 12, 13, 14}));
  EXPECT_EQ(source.created, 5) << "the rows scrolled into view took the cells of the rows that left";
  EXPECT_EQ(table->viewAtRow(12, false)->tag(), 12);

  std::vector<View*> before;
  for (int r = 10; r <= 14; ++r) before.push_back(table->viewAtRow(r, false));
  table->reloadData();
  window->display();
  EXPECT_EQ(source.created, 5);
  EXPECT_EQ(table->reusableViewCount("cell"), 0u);
  // A reload of the same rows gives every row the cell it showed before.
  for (int r = 10; r <= 14; ++r) EXPECT_EQ(table->viewAtRow(r, false), before[static_cast<size_t>(r - 10)]) << r;
  // Raised rows go down when their views are recycled.
  table->rowViewAtRow(11, false)->setRaised(true);
  table->reloadData();
  window->display();
  for (int r = 10; r <= 14; ++r) EXPECT_FALSE(table->rowViewAtRow(r, false)->isRaised()) << r;
  // Fewer rows than fit: the spare cells wait in the pool.
  source.rows.resize(2);
  table->reloadData();
  window->display();
  EXPECT_EQ(rowsWithViews(), (std::vector<int>{0, 1}));
  EXPECT_EQ(table->reusableViewCount("cell"), 3u);
}

TEST_F(TableViewTest, ClicksSelectRowsAndSendTheActionWithTheClickedRow) {
  std::vector<int> clicked, doubled;
  table->setAction([&](TableView& t) { clicked.push_back(t.clickedRow()); });
  table->setDoubleAction([&](TableView& t) { doubled.push_back(t.clickedRow()); });
  presenter.click(rowCenterOnScreen(3));
  EXPECT_EQ(clicked, (std::vector<int>{3}));
  EXPECT_EQ(table->selectedRow(), 3);
  EXPECT_TRUE(table->rowViewAtRow(3, false)->isSelected());
  presenter.click(rowCenterOnScreen(1), MouseButton::Left, 2);
  EXPECT_EQ(clicked, (std::vector<int>{3, 1}));
  EXPECT_EQ(doubled, (std::vector<int>{1}));
  EXPECT_FALSE(table->rowViewAtRow(3, false)->isSelected());

  // Below the last row: clicked row -1 and the selection empties.
  source.rows.resize(2);
  table->reloadData();
  window->display();
  presenter.click(window->convertPointToScreen({150, 20}));
  EXPECT_EQ(clicked.back(), -1);
  EXPECT_EQ(table->selectedRow(), -1);
}

TEST_F(TableViewTest, ScrollRowToVisibleMovesTheClipViewOnlyAsFarAsNeeded) {
  table->scrollRowToVisible(2);
  EXPECT_EQ(scroll->contentView().bounds().origin.y, 0) << "already in view";
  table->scrollRowToVisible(9);
  EXPECT_EQ(scroll->contentView().bounds().origin.y, 400 - 200);
  table->scrollRowToVisible(1);
  EXPECT_EQ(scroll->contentView().bounds().origin.y, 40);
  window->display();
  EXPECT_NE(table->viewAtRow(1, false), nullptr);
}

TEST_F(TableViewTest, RemovingRowsBelowTheViewPullsTheScrollBackIntoTheTable) {
  table->scrollRowToVisible(19);
  ASSERT_EQ(scroll->contentView().bounds().origin.y, 800 - 200);
  source.rows.resize(8);
  table->reloadData();
  window->display();
  EXPECT_EQ(table->frame().size.height, 320);
  EXPECT_EQ(scroll->contentView().bounds().origin.y, 320 - 200);
  EXPECT_EQ(rowsWithViews(), (std::vector<int>{3, 4, 5, 6, 7})) << "the rows now in view are tiled";
}

TEST_F(TableViewTest, DragFromRowTwoToRowZeroIsAcceptedWithTheRightIndex) {
  presenter.mouseDown(rowCenterOnScreen(2));
  presenter.mouseDragged(rowCenterOnScreen(1));
  ASSERT_NE(app.draggingSession(), nullptr) << "the drag starts once the pointer moved a few points";
  EXPECT_EQ(app.draggingSession()->items().front().item.string(kRowType), "2");
  // Over the top quarter of row 0: proposed above row 0.
  presenter.mouseDragged(rowCenterOnScreen(0, 0.1));
  EXPECT_EQ(table->dropRow(), 0);
  presenter.mouseUp(rowCenterOnScreen(0, 0.1));

  ASSERT_EQ(source.accepted.size(), 1u);
  EXPECT_EQ(source.accepted[0].row, 0);
  EXPECT_EQ(source.accepted[0].op, TableDropOperation::Above);
  EXPECT_EQ(source.accepted[0].payload, "2");
  EXPECT_EQ(source.rows[0], "row 2");
  EXPECT_EQ(source.rows[1], "row 0");
  EXPECT_EQ(source.ended, (std::vector<DragOperation>{dragop::kMove}));
  EXPECT_EQ(app.draggingSession(), nullptr);
  EXPECT_EQ(table->dropRow(), -1);
}

TEST_F(TableViewTest, DropsOnARowAreRetargetedAboveIt) {
  presenter.drag(rowCenterOnScreen(4), rowCenterOnScreen(1), 3);
  ASSERT_FALSE(source.validated.empty());
  EXPECT_EQ(source.validated.back().row, 1);
  EXPECT_EQ(source.validated.back().op, TableDropOperation::On) << "the middle of a row proposes a drop on it";
  ASSERT_EQ(source.accepted.size(), 1u);
  EXPECT_EQ(source.accepted[0].row, 1);
  EXPECT_EQ(source.accepted[0].op, TableDropOperation::Above);
  EXPECT_EQ(source.rows[1], "row 4");
}

TEST_F(TableViewTest, DragsThatEndElsewhereOrAreRefusedDoNothing) {
  // Released outside the table: nothing dropped, the source hears "none".
  presenter.drag(rowCenterOnScreen(2), {900, 500});
  EXPECT_TRUE(source.accepted.empty());
  EXPECT_EQ(source.ended, (std::vector<DragOperation>{dragop::kNone}));
  // Escape cancels a drag under way.
  presenter.mouseDown(rowCenterOnScreen(2));
  presenter.mouseDragged(rowCenterOnScreen(0, 0.1));
  presenter.pressKey(keycode::kEscape, "\x1b");
  EXPECT_EQ(app.draggingSession(), nullptr);
  presenter.mouseUp(rowCenterOnScreen(0, 0.1));
  EXPECT_TRUE(source.accepted.empty());
  EXPECT_EQ(source.ended.size(), 2u);
  // A row the source does not drag is an ordinary press.
  source.dragsRows = false;
  int clicks = 0;
  table->setAction([&](TableView&) { ++clicks; });
  presenter.drag(rowCenterOnScreen(2), rowCenterOnScreen(0, 0.1));
  EXPECT_EQ(app.draggingSession(), nullptr);
  EXPECT_EQ(clicks, 1);
}

TEST_F(TableViewTest, ASubclassCanStartTheDragOnThePressItself) {
  // As a reorderable list does: the drag begins on mouse-down, without a
  // threshold, and the table's own press handling never sees it.
  class PressDragTable : public TableView {
   public:
    int ends = 0;
    void mouseDown(const Event& e) override {
      int row = rowAtPoint(convertPointFrom(e.locationInHost, nullptr));
      if (row < 0) return TableView::mouseDown(e);
      DraggingItem item;
      item.item.setString(kRowType, std::to_string(row));
      item.draggingFrame = rectOfRow(row);
      beginDraggingSession({item}, e);
    }
    void draggingSessionEnded(DraggingSession& s, Point p, DragOperation op) override {
      ++ends;
      TableView::draggingSessionEnded(s, p, op);
    }
  };
  auto custom = std::make_shared<PressDragTable>();
  custom->setRowHeight(40);
  custom->setDataSource(&source);
  custom->setDelegate(&source);
  custom->registerForDraggedTypes({kRowType});
  scroll->setDocumentView(custom);
  table = custom;
  window->display();
  int clicks = 0;
  custom->setAction([&](TableView&) { ++clicks; });

  presenter.mouseDown(rowCenterOnScreen(2));
  EXPECT_NE(app.draggingSession(), nullptr);
  presenter.mouseDragged(rowCenterOnScreen(0, 0.2));
  presenter.mouseUp(rowCenterOnScreen(0, 0.2));
  ASSERT_EQ(source.accepted.size(), 1u);
  EXPECT_EQ(source.accepted[0].row, 0);
  EXPECT_EQ(source.accepted[0].payload, "2");
  EXPECT_EQ(custom->ends, 1);
  EXPECT_EQ(clicks, 0);
}

// The dragged row's picture is a window of its own under the pointer: it
// keeps the offset from where the row was grabbed, takes no clicks, and goes
// when the drag ends, sliding back first after a failed drop that asks for it.
TEST_F(TableViewTest, TheDragImageRidesUnderThePointerAndGoesWithTheDrag) {
  const Rect row2 = window->convertRectToScreen(table->convertRectTo(table->rectOfRow(2), nullptr));
  const Point grab = rowCenterOnScreen(2, 0.25);
  presenter.mouseDown(grab);
  presenter.mouseDragged({grab.x + 20, grab.y + 10});
  DragImageWindow* image = app.dragImageWindow();
  ASSERT_NE(image, nullptr);
  EXPECT_TRUE(image->isVisible());
  EXPECT_TRUE(image->ignoresMouseEvents());
  EXPECT_FALSE(image->canBecomeKey());
  // The drag began where the pointer had moved to: the picture starts on
  // the row and moves on with the pointer.
  EXPECT_EQ(image->frame(), row2);
  presenter.mouseDragged({grab.x + 25, grab.y + 17});
  EXPECT_EQ(image->frame(), row2.offsetBy(5, 7));
  presenter.mouseDragged(rowCenterOnScreen(0, 0.1));
  EXPECT_EQ(table->dropRow(), 0) << "the picture under the pointer does not hide the table from the drag";
  presenter.mouseUp(rowCenterOnScreen(0, 0.1));
  EXPECT_EQ(app.dragImageWindow(), nullptr);
  EXPECT_FALSE(image->isVisible()) << "a drop puts the picture away at once";

  struct Case {
    const char* what;
    bool slidesBack;
  };
  for (const Case& c : std::vector<Case>{{"a failed drop that asks slides back", true}, {"one that does not goes", false}}) {
    presenter.mouseDown(rowCenterOnScreen(3));
    presenter.mouseDragged({900, 500});
    ASSERT_NE(app.draggingSession(), nullptr) << c.what;
    app.draggingSession()->animatesToStartingPositionsOnCancelOrFail = c.slidesBack;
    image = app.dragImageWindow();
    const Rect start = window->convertRectToScreen(table->convertRectTo(table->rectOfRow(3), nullptr));
    presenter.mouseUp({900, 500});
    EXPECT_EQ(image->isVisible(), c.slidesBack) << c.what;
    loop.advance(DragImageWindow::kSlideBack + 0.05);
    EXPECT_FALSE(image->isVisible()) << c.what;
    if (c.slidesBack) {
      EXPECT_EQ(image->frame(), start) << c.what;
    }
  }
}

}  // namespace
}  // namespace gp::wintest
