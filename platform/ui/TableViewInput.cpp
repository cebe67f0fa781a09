/*
 * Handles what the pointer does to the table: presses select, releases send the actions, and moves
 * past a threshold start a drag. mouseDown() records the press that the later mouse calls rely on,
 * and starting a session ends that press, so a drag sends no click. Drops run from a proposed
 * position, through the data source's validation, to performDragOperation(), with dropRow_ and
 * dropOp_ carrying the target between calls.
 */
#include <algorithm>
#include <cmath>

#include "platform/ui/DraggingSession.h"
#include "platform/ui/TableRowView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewHost.h"

namespace gp {

// ---- Selection and clicks ---------------------------------------------------

int TableView::selectedRow() const { return selected_.empty() ? -1 : selected_.back(); }

void TableView::selectRow(int row, bool extend) {
  if (row < 0 || row >= numberOfRows()) return;
  // A refusal by the delegate leaves the old selection as it was.
  if (delegate_ && !delegate_->shouldSelectRow(*this, row)) return;
  std::vector<int> before = selected_;
  if (!extend || !allowsMultiple_) selected_.clear();
  // A row already selected keeps its place in the list, so extending onto it neither deselects it
  // nor makes it the last selected.
  if (std::find(selected_.begin(), selected_.end(), row) == selected_.end()) selected_.push_back(row);
  syncSelection();
  // Compared with the earlier list, so pressing the only selected row again sends no change.
  if (selected_ != before && delegate_) delegate_->selectionDidChange(*this);
}

void TableView::deselectAll() {
  if (selected_.empty()) return;
  selected_.clear();
  syncSelection();
  if (delegate_) delegate_->selectionDidChange(*this);
}

// Reaches only rows that have views; makeRow() reads the same list for rows that come into view
// later.
void TableView::syncSelection() {
  for (auto& [row, entry] : rows_) {
    entry.rowView->setDrawsSelection(highlight_ == HighlightStyle::Regular);
    entry.rowView->setSelected(std::find(selected_.begin(), selected_.end(), row) != selected_.end());
  }
}

void TableView::mouseDown(const Event& e) {
  Point p = convertPointFrom(e.locationInHost, nullptr);
  pressed_ = true;
  pressPoint_ = p;
  pressRow_ = rowAtPoint(p);
  clickedRow_ = pressRow_;
  if (host()) host()->makeFirstResponder(this);
  if (pressRow_ >= 0)
    selectRow(pressRow_, (e.modifiers & modifier::kCommand) != 0);
  else
    deselectAll();
}

void TableView::mouseDragged(const Event& e) {
  if (!pressed_ || pressRow_ < 0 || !dataSource_) return;
  Point p = convertPointFrom(e.locationInHost, nullptr);
  // The distance is a straight line from the press: 2 across and 3 down is about 3.6 and does not
  // start a drag, 3 and 4 is 5 and does.
  if (std::hypot(p.x - pressPoint_.x, p.y - pressPoint_.y) < kDragThreshold) return;
  std::optional<PasteboardItem> item = dataSource_->pasteboardItemForRow(*this, pressRow_);
  // The press stays active, so the release still counts as a click, and the next move asks again.
  if (!item) return;
  DraggingItem dragging;
  dragging.item = std::move(*item);
  dragging.draggingFrame = rectOfRow(pressRow_);
  // Does not make a missing row view; the drag then goes without a picture.
  if (TableRowView* rowView = rowViewAtRow(pressRow_, false))
    dragging.contents = std::make_shared<const Image>(rowView->snapshot());
  beginDraggingSession({std::move(dragging)}, e);
}

void TableView::mouseUp(const Event& e) {
  if (!pressed_) return;  // the press went elsewhere (a subclass or a drag took it)
  pressed_ = false;
  clickedRow_ = pressRow_;
  if (action_) action_(*this);
  // The release of a double click sends the plain action first and then this one.
  if (e.clickCount >= 2 && doubleAction_) doubleAction_(*this);
}

// ---- Dragging out -----------------------------------------------------------

DraggingSession* TableView::beginDraggingSession(std::vector<DraggingItem> items, const Event& e) {
  DraggingSession* session = DraggingSession::begin(*this, std::move(items), e, this);
  // The session has the rest of the press: no drags or release come here.
  if (session) pressed_ = false;
  return session;
}

void TableView::setDraggingSourceOperationMask(DragOperation mask) {
  dragMask_ = mask;
}

DragOperation TableView::draggingSourceOperationMask(DraggingSession&) {
  return dragMask_;
}

void TableView::draggingSessionEnded(DraggingSession& session, Point screen, DragOperation op) {
  if (dataSource_) dataSource_->draggingSessionEnded(*this, session, screen, op);
}

// ---- Dropping in ------------------------------------------------------------

std::pair<int, TableDropOperation> TableView::proposedDrop(Point p) const {
  int n = numberOfRows();
  if (n == 0 || p.y < 0) return {0, TableDropOperation::Above};
  // Moves x inside the table so that only the height decides: at width 200, x = 250 becomes 199
  // and still finds its row.
  int row = rowAtPoint({std::clamp(p.x, 0.0, std::max(0.0, bounds().size.width - 1)), p.y});
  if (row < 0) return {n, TableDropOperation::Above};  // below the last row
  Rect r = rectOfRow(row);
  // For a row 40 high with its top at 80, y = 88 gives 0.2 and a drop above it, 100 gives 0.5 and
  // a drop on it, 112 gives 0.8 and a drop above the next row.
  double f = r.size.height > 0 ? (p.y - r.minY()) / r.size.height : 0.5;
  // Near an edge the drop goes between rows; in the middle it goes on the row.
  if (f < 0.25) return {row, TableDropOperation::Above};
  // For the last row, row + 1 equals the row count, which means after the last row.
  if (f > 0.75) return {row + 1, TableDropOperation::Above};
  return {row, TableDropOperation::On};
}

void TableView::setDropRow(int row, TableDropOperation op) {
  dropRow_ = std::clamp(row, -1, numberOfRows());
  dropOp_ = op;
}

DragOperation TableView::draggingEntered(DraggingInfo& info) { return draggingUpdated(info); }

DragOperation TableView::draggingUpdated(DraggingInfo& info) {
  auto [row, op] = proposedDrop(convertPointFrom(info.draggingLocation(), nullptr));
  // Stored before the data source is asked, so a setDropRow() call during validation replaces the
  // proposal and stays in force.
  dropRow_ = row;
  dropOp_ = op;
  if (!dataSource_) {
    dropRow_ = -1;
    return dragop::kNone;
  }
  DragOperation answer = dataSource_->validateDrop(*this, info, row, op);
  if (answer == dragop::kNone) dropRow_ = -1;
  return answer;
}

void TableView::draggingExited(DraggingInfo&) { dropRow_ = -1; }

bool TableView::performDragOperation(DraggingInfo& info) {
  // The target is copied and cleared first, so dropRow() already reads -1 while the data source
  // takes the drop.
  int row = dropRow_;
  TableDropOperation op = dropOp_;
  dropRow_ = -1;
  // A negative row means the last validation refused the drop or the drag has left.
  if (!dataSource_ || row < 0) return false;
  return dataSource_->acceptDrop(*this, info, row, op);
}

}  // namespace gp
