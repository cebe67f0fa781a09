/*
 * Keeps one lift in step with two inputs, the row under the pointer and the pinned row. Pointer
 * events, pin changes and reloads each update their own fields and then go through reconcile,
 * which picks one target row, lets the coordinator widen it to a group or agent cluster, and
 * passes views the change from what was last rendered. Stored rows are plain positions, so
 * hoverDidReload has to run after a reload, before anything compares against them again.
 */
#include "app/shell/ReorderTableView.h"

#include <algorithm>

#include "app/widgets/Hoverable.h"
#include "platform/ui/TableRowView.h"
#include "platform/ui/TrackingArea.h"
#include "platform/ui/ViewHost.h"
#include "platform/ui/Window.h"

namespace gp {

ReorderTableView::ReorderTableView(WidgetContext& ctx) : ctx_(ctx), settings_(ctx.settings()) {
  setIdentifier("sessionTable");
  makeDropGap();
  // A row moves within the app and never leaves it.
  setDraggingSourceOperationMask(dragop::kMove);
}

// ---- Pin and pointer -------------------------------------------------------

void ReorderTableView::setPinnedRow(int row, bool beatsHover) {
  // Compared before the field is overwritten; pinning the same row again reconciles without
  // animation.
  const bool changed = row != pinnedRow_;
  pinnedRow_ = row;
  pinBeatsHover_ = beatsHover;
  reconcile(changed);
}

void ReorderTableView::hoverDidReload() {
  // Emptying the record matters: if the same rows were lifted again, reconcile would find nothing
  // changed and leave the new cells flat.
  renderedRows_.clear();
  renderedLift_ = HoverLift::none;
  hoveredRow_ = -1;
  // The rows need their new frames before the pointer is hit-tested against them.
  layoutSubtreeIfNeeded();
  syncHoverToPointer();
  // The reload replaced the row views: the dragged row (wherever it now
  // stands) fades again, at once.
  applyPlaceholder(false);
}

void ReorderTableView::syncHoverToPointer() {
  int row = -1;
  std::optional<Point> inHost;
  if (auto* window = dynamic_cast<Window*>(host()))
    inHost = window->mouseLocationOutsideOfEventStream();
  else if (host())
    inHost = host()->pointerLocation();
  if (inHost) {
    const Point p = convertPointFrom(*inHost, nullptr);
    // A point outside the visible part counts as no row, even where a scrolled-out row lies.
    if (visibleRect().contains(p)) row = rowAtPoint(p);
  }
  if (row == hoveredRow_) return;
  hoveredRow_ = row;
  reconcile(false);
}

void ReorderTableView::updateTrackingAreas() {
  TableView::updateTrackingAreas();
  if (hoverInstalled_) return;
  hoverInstalled_ = true;
  addTrackingArea(std::make_shared<TrackingArea>(
      Rect{}, tracking::kMouseEnteredAndExited | tracking::kMouseMoved | tracking::kActiveAlways |
                  tracking::kInVisibleRect));
}

void ReorderTableView::pointerMoved(const Event& e) {
  // The flag falls before the callback runs, so the callback comes once per such pin and already
  // sees pinBeatsHover() false.
  if (pinBeatsHover_) {
    pinBeatsHover_ = false;
    if (onPointerMoved) onPointerMoved();
  }
  const int row = rowAtPoint(convertPointFrom(e.locationInHost, nullptr));
  if (row == hoveredRow_) return;
  hoveredRow_ = row;
  reconcile(true);
}

void ReorderTableView::mouseExited(const Event&) {
  if (hoveredRow_ == -1) return;
  hoveredRow_ = -1;
  reconcile(true);
}

// ---- The lift --------------------------------------------------------------

void ReorderTableView::reconcile(bool animated) {
  // With row 4 hovered and row 2 pinned, the target is 2 while the pin beats the hover and 4
  // otherwise; once the pointer leaves, it is 2 again.
  int target = -1;
  if (pinBeatsHover_ && pinnedRow_ >= 0)
    target = pinnedRow_;
  else if (hoveredRow_ >= 0)
    target = hoveredRow_;
  else if (pinnedRow_ >= 0)
    target = pinnedRow_;

  std::vector<int> rows;
  HoverLift lift = HoverLift::none;
  if (target >= 0) {
    if (coordinator_ && coordinator_->rowIsHeader(target)) {
      rows = coordinator_->groupRows(target);
      if (rows.empty()) rows = {target};
      lift = HoverLift::group;
    } else if (coordinator_ && !(rows = coordinator_->agentClusterRows(target)).empty()) {
      lift = HoverLift::group;
    } else {
      rows = {target};
      lift = HoverLift::card;
    }
  }
  // A different target can resolve to the lift already shown; the cells are then not told again.
  if (rows == renderedRows_ && lift == renderedLift_) return;

  std::optional<Point> center;
  // One centre for the whole group, in table coordinates; each cell gets it converted to its own.
  if (lift == HoverLift::group && !rows.empty()) {
    Rect all = rectOfRow(rows.front());
    for (int r : rows) all = all.united(rectOfRow(r));
    center = all.center();
  }

  for (int r : renderedRows_) {
    // Rows that stay lifted are skipped, so they do not drop and rise again.
    if (r < 0 || std::find(rows.begin(), rows.end(), r) != rows.end()) continue;
    if (TableRowView* rowView = rowViewAtRow(r, false)) rowView->setRaised(false);
    if (auto* cell = dynamic_cast<Hoverable*>(viewAtRow(r, false)))
      cell->setHovered(HoverLift::none, std::nullopt, std::nullopt, animated);
  }
  const size_t n = rows.size();
  for (size_t i = 0; i < n; ++i) {
    std::optional<SliceRole> role;
    // Three rows become top, middle and bottom; a single row is solo.
    if (lift == HoverLift::group)
      role = n == 1 ? SliceRole::solo : i == 0 ? SliceRole::top : i == n - 1 ? SliceRole::bottom : SliceRole::middle;
    if (TableRowView* rowView = rowViewAtRow(rows[i], false)) rowView->setRaised(true);
    View* view = viewAtRow(rows[i], false);
    if (auto* cell = dynamic_cast<Hoverable*>(view)) {
      std::optional<Point> local;
      if (center) local = view->convertPointFrom(*center, this);
      cell->setHovered(lift, local, role, animated);
    }
  }
  renderedRows_ = std::move(rows);
  renderedLift_ = lift;
}

// ---- Menus -----------------------------------------------------------------

std::shared_ptr<Menu> ReorderTableView::menuForEvent(const Event& e) {
  // Stored before the provider runs, because it reads the point through menuLocationInWindow().
  menuLocationInWindow_ = e.locationInHost;
  const int row = rowAtPoint(convertPointFrom(e.locationInHost, nullptr));
  if (row < 0 || !contextMenuProvider) return nullptr;
  return contextMenuProvider(row);
}

}  // namespace gp
