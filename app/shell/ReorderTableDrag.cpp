// The table's presses: a press on a cell's drag handle starts a drag at once
// (only while the list is grouped by project); any other press is the
// table's own click. The drag carries the row's token from the coordinator,
// never its index: the list may reload before the drop.
#include <string>

#include "app/settings/Theme.h"
#include "app/shell/HandleProviding.h"
#include "app/shell/ReorderTableView.h"
#include "platform/graphics/Painter.h"
#include "platform/graphics/Path.h"
#include "platform/ui/DraggingSession.h"
#include "platform/ui/Menu.h"
#include "platform/ui/ViewHost.h"

namespace gp {

namespace {

// The dragged row as it rides under the pointer: the cell over an opaque
// card in the theme's floating fill, so it reads as lifted off the list.
Image liftedSnapshot(View& cell, const AppSettings& settings) {
  const Image shot = cell.snapshot();
  const Size size = cell.bounds().size;
  const Color fill = Theme::cardFloat(settings).resolve(cell.effectiveAppearance());
  const Rect card = Rect::ofSize(size).insetBy(Theme::cardCellInset, 1);
  return Image::drawn(size, shot.scale(), [&](Painter& p) {
    p.fill(Path::roundedRect(card, Theme::card(settings)), fill.withAlpha(1));
    p.drawImage(shot, Rect::ofSize(size));
  });
}

}  // namespace

void ReorderTableView::mouseDown(const Event& e) {
  lastClickInWindow_ = e.locationInHost;
  // A control-click is a secondary click: the row's menu, when it has one.
  if ((e.modifiers & modifier::kControl) && host()) {
    if (std::shared_ptr<Menu> menu = menuForEvent(e)) {
      host()->showContextMenu(std::move(menu), e, *this);
      return;
    }
  }
  const int row = rowAtPoint(convertPointFrom(e.locationInHost, nullptr));
  if (settings_.sortMode() == AppSettings::SortMode::custom && row >= 0 && startDragFromHandle(row, e)) return;
  TableView::mouseDown(e);
}

bool ReorderTableView::startDragFromHandle(int row, const Event& e) {
  View* cell = viewAtRow(row, false);
  auto* handled = dynamic_cast<HandleProviding*>(cell);
  if (!handled) return false;
  View& handle = handled->dragHandle();
  if (!handle.bounds().contains(handle.convertPointFrom(e.locationInHost, nullptr))) return false;

  DraggingItem item;
  item.contents = std::make_shared<const Image>(liftedSnapshot(*cell, settings_));
  item.draggingFrame = rectOfRow(row);
  int published = row;
  draggingHeader_ = coordinator_ && coordinator_->rowIsHeader(row);
  if (draggingHeader_) published = coordinator_->beginHeaderDrag(row).value_or(row);
  const std::string token = coordinator_ ? coordinator_->dragToken(published) : std::string();
  item.item.setString(kReorderPasteboardType, token);
  DraggingSession* session = beginDraggingSession({std::move(item)}, e);
  if (session) {
    session->animatesToStartingPositionsOnCancelOrFail = true;
    draggedToken_ = token;
    applyPlaceholder(true);
  } else if (draggingHeader_) {
    // No drag could start: the header drag ends here, so the folds come back.
    draggingHeader_ = false;
    if (coordinator_) coordinator_->endHeaderDrag();
  }
  return true;
}

void ReorderTableView::draggingSessionEnded(DraggingSession& session, Point screen, DragOperation op) {
  TableView::draggingSessionEnded(session, screen, op);
  clearPlaceholder();
  gapRow_ = -1;
  gap_->setHidden(true);
  if (!draggingHeader_) return;
  draggingHeader_ = false;
  if (coordinator_) coordinator_->endHeaderDrag();
}

}  // namespace gp
