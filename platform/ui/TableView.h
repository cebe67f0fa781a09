#pragma once
// A one-column table: rows of per-row heights, laid out top to bottom in
// flipped coordinates, each a row view holding a cell view from the
// delegate. Only rows in view have views; cells that scroll out or are
// reloaded go to a pool by identifier and come back through makeView().
// Clicks select rows and send the action with clickedRow() set. Drags start
// from rows the data source gives a pasteboard item for (or wherever a
// subclass calls beginDraggingSession); drops are proposed on or above rows,
// validated (and retargeted) and accepted by the data source.
//
// Subclasses may override the mouse handling, the menu, the tracking areas
// and the dragging-source hooks. Main thread only.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/ui/DraggingDestination.h"
#include "platform/ui/DraggingSession.h"
#include "platform/ui/DraggingSource.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/View.h"

namespace gp {

class ClipView;
class ScrollView;
class TableRowView;

class TableView : public View, public DraggingDestination, public DraggingSource {
 public:
  static constexpr double kDefaultRowHeight = 24;
  static constexpr double kDragThreshold = 4;  // points the pointer moves before a row drag starts

  enum class HighlightStyle { Regular, None };
  using Action = std::function<void(TableView&)>;

  TableView();
  explicit TableView(const Rect& frame);
  ~TableView() override;

  // ---- Owner (held, not owned) ----
  void setDataSource(TableViewDataSource* source);
  TableViewDelegate* delegate() const { return delegate_; }
  void setDelegate(TableViewDelegate* delegate);

  // ---- Appearance of rows ----
  double rowHeight() const { return rowHeight_; }
  void setRowHeight(double height);
  void setIntercellSpacing(Size spacing);
  void setSelectionHighlightStyle(HighlightStyle style);

  // ---- Data (TableView.cpp) ----
  // Asks for the row count and heights again and replaces every row view.
  void reloadData();
  // Replaces the views of these rows only.
  void reloadRows(const std::vector<int>& rows);
  // Asks for the heights again and moves the row views.
  void noteHeightOfRowsChanged();
  int numberOfRows() const { return static_cast<int>(heights_.size()); }
  double totalHeight() const;

  // ---- Geometry ----
  // In the table's (flipped) coordinates; empty outside the rows.
  Rect rectOfRow(int row) const;
  // -1 when the point is over no row.
  int rowAtPoint(Point p) const;
  // Rows whose rectangles meet `r`, as [first, last]; first > last when none.
  std::pair<int, int> rowsInRect(const Rect& r) const;
  void scrollRowToVisible(int row);
  ClipView* enclosingClipView() const;

  // ---- Views ----
  // The cell of a row; made (and kept until the next tiling) only when asked.
  View* viewAtRow(int row, bool makeIfNecessary);
  TableRowView* rowViewAtRow(int row, bool makeIfNecessary);
  // A used cell with this identifier, taken from the pool; else none.
  std::shared_ptr<View> makeView(const std::string& identifier);
  size_t reusableViewCount(const std::string& identifier) const;
  void enumerateAvailableRowViews(const std::function<void(TableRowView&, int)>& fn) const;

  // ---- Selection and clicks (TableViewInput.cpp) ----
  int selectedRow() const;  // the last selected; -1 for none
  void selectRow(int row, bool extend = false);
  void deselectAll();
  bool allowsMultipleSelection() const { return allowsMultiple_; }
  // The row of the last click (-1 over empty space), valid in the actions.
  int clickedRow() const { return clickedRow_; }
  void setAction(Action action) { action_ = std::move(action); }
  void setDoubleAction(Action action) { doubleAction_ = std::move(action); }

  // ---- Dragging out ----
  // Starts a drag from this table with the table as source.
  DraggingSession* beginDraggingSession(std::vector<DraggingItem> items, const Event& e);
  void setDraggingSourceOperationMask(DragOperation mask);
  DragOperation draggingSourceOperationMask(DraggingSession& session) override;
  void draggingSessionEnded(DraggingSession& session, Point screen, DragOperation op) override;

  // ---- Dropping in ----
  // Retargets the drop being validated.
  void setDropRow(int row, TableDropOperation op);
  // Where the drag over the table would drop now; -1 when none is over it.
  int dropRow() const { return dropRow_; }
  TableDropOperation dropOperation() const { return dropOp_; }
  DragOperation draggingEntered(DraggingInfo& info) override;
  DragOperation draggingUpdated(DraggingInfo& info) override;
  void draggingExited(DraggingInfo& info) override;
  bool performDragOperation(DraggingInfo& info) override;
  // The drop the table proposes for a point in its coordinates.
  std::pair<int, TableDropOperation> proposedDrop(Point p) const;

  // ---- View ----
  void layout() override;
  bool acceptsFirstResponder() const override { return true; }
  void mouseDown(const Event& e) override;
  void mouseDragged(const Event& e) override;
  void mouseUp(const Event& e) override;

 protected:
  // Places the table in its clip view and makes, moves and recycles row
  // views for the rows in view.
  void tile();

 private:
  struct RowEntry {
    std::shared_ptr<TableRowView> rowView;
    std::shared_ptr<View> cell;
  };
  void recomputeHeights();
  RowEntry* makeRow(int row);
  void recycle(int row, RowEntry& entry);
  void recycleAll();
  void placeRow(int row, RowEntry& entry);
  void syncSelection();

  TableViewDataSource* dataSource_ = nullptr;
  TableViewDelegate* delegate_ = nullptr;
  double rowHeight_ = kDefaultRowHeight;
  Size spacing_;
  HighlightStyle highlight_ = HighlightStyle::Regular;
  std::vector<double> heights_;
  std::vector<double> tops_;
  std::map<int, RowEntry> rows_;
  std::unordered_map<std::string, std::vector<std::shared_ptr<View>>> pool_;
  std::vector<std::shared_ptr<TableRowView>> rowViewPool_;

  std::vector<int> selected_;
  bool allowsMultiple_ = false;
  int clickedRow_ = -1;
  Action action_;
  Action doubleAction_;
  bool pressed_ = false;
  int pressRow_ = -1;
  Point pressPoint_;

  DragOperation dragMask_ = dragop::kEvery;
  int dropRow_ = -1;
  TableDropOperation dropOp_ = TableDropOperation::Above;
};

}  // namespace gp
