#pragma once
// What a table asks of its owner: how many rows there are, what to drag
// from a row and whether to take a drop (the data source), and the views,
// heights and selection rules of its rows (the delegate). Defaults keep a
// table plain: no dragging, no drops, the table's row height.
#include <memory>
#include <optional>

#include "platform/graphics/Geometry.h"
#include "platform/ui/DragOperation.h"
#include "platform/ui/PasteboardItem.h"

namespace gp {

class DraggingInfo;
class DraggingSession;
class TableRowView;
class TableView;
class View;

// A drop on a row, or in the gap above it (row == numberOfRows: after the last).
enum class TableDropOperation { On, Above };

class TableViewDataSource {
 public:
  virtual ~TableViewDataSource() = default;
  virtual int numberOfRows(TableView& table) = 0;
  // What a drag that starts on `row` carries; none: the row is not dragged.
  virtual std::optional<PasteboardItem> pasteboardItemForRow(TableView&, int /*row*/) { return std::nullopt; }
  // A drag moves over the table proposing `row` and `op`: answer what the
  // drop would do, after retargeting it with TableView::setDropRow if needed.
  virtual DragOperation validateDrop(TableView&, DraggingInfo&, int /*row*/, TableDropOperation /*op*/) {
    return dragop::kNone;
  }
  // The drop, at the (possibly retargeted) row; true when taken.
  virtual bool acceptDrop(TableView&, DraggingInfo&, int /*row*/, TableDropOperation /*op*/) { return false; }
  // A drag that started in this table ended, dropped or not.
  virtual void draggingSessionEnded(TableView&, DraggingSession&, Point /*screen*/, DragOperation /*op*/) {}
};

class TableViewDelegate {
 public:
  virtual ~TableViewDelegate() = default;
  // The cell of a row: take a used one from TableView::makeView(identifier)
  // when there is one, else make a new one with that identifier.
  virtual std::shared_ptr<View> viewForRow(TableView& table, int row) = 0;
  // The row's background view; none: the table makes a plain one.
  virtual std::shared_ptr<TableRowView> rowViewForRow(TableView&, int /*row*/) { return nullptr; }
  // Below 0: the table's row height.
  virtual double heightOfRow(TableView&, int /*row*/) { return -1; }
  virtual bool shouldSelectRow(TableView&, int /*row*/) { return true; }
  virtual void selectionDidChange(TableView&) {}
  virtual void didAddRowView(TableView&, TableRowView&, int /*row*/) {}
  virtual void didRemoveRowView(TableView&, TableRowView&, int /*row*/) {}
};

}  // namespace gp
