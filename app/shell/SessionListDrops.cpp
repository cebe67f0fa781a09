// The session list as the drop side of its table's drags: which row a drag
// carries (found by its token in the items shown now), where it may land,
// and the folder or session order a drop stores.
#include "app/shell/ReorderDrop.h"
#include "app/shell/SessionListView.h"
#include "platform/ui/DraggingSession.h"

namespace gp {

std::string SessionListView::dragToken(int row) const {
  if (row < 0 || row >= static_cast<int>(items_.size())) return {};
  return reorder::dragToken(items_[static_cast<size_t>(row)]);
}

std::optional<int> SessionListView::rowForDragToken(const std::string& token) const {
  return reorder::rowForToken(items_, token);
}

std::optional<int> SessionListView::sourceRow(DraggingInfo& info) const {
  const std::optional<std::string> token = info.string(kReorderPasteboardType);
  if (!token) return std::nullopt;
  return rowForDragToken(*token);
}

DragOperation SessionListView::validateDrop(TableView& table, DraggingInfo& info, int row, TableDropOperation) {
  const std::optional<int> source = sourceRow(info);
  if (!source) return dragop::kNone;
  table.setDropRow(reorder::constrainedDropRow(items_, *source, row), TableDropOperation::Above);
  return dragop::kMove;
}

bool SessionListView::acceptDrop(TableView&, DraggingInfo& info, int row, TableDropOperation) {
  const std::optional<int> source = sourceRow(info);
  if (!source) return false;
  const int target = reorder::constrainedDropRow(items_, *source, row);
  const reorder::DropOutcome outcome = reorder::planDrop(items_, *source, target);
  using Kind = reorder::DropOutcome::Kind;
  switch (outcome.kind) {
    case Kind::refused: return false;
    case Kind::unchanged: break;
    case Kind::childOrder: model_.setChildOrder(outcome.order, outcome.cwd); break;
    case Kind::folderOrder: model_.setFolderOrder(outcome.order); break;
  }
  refreshItems();
  return true;
}

}  // namespace gp
