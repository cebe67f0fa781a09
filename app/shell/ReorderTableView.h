#pragma once
// The table under the session lists. Over a plain one-column table it adds:
// - the hover lift: the row under the pointer rises, a header with its whole
//   group, a session with the agent rows shown under it; cells draw the lift
//   themselves (Hoverable), the table raises their row views above the rest;
// - a pinned row, lifted while the pointer is over no row, or always while
//   the pin beats the hover (until the pointer next moves);
// - drags that start on the press itself from a cell's drag handle
//   (HandleProviding), only while the list is grouped by project; a header
//   drag is bracketed by the coordinator, which may fold every group;
// - while one of its drags lasts, the dragged row stays in place as a faded
//   placeholder (found again by the drag's token after every reload) and an
//   accent bar marks the gap the drop would land in, sliding from gap to gap;
// - a context menu per row from the owner.
// Which rows are headers, groups and agent clusters the coordinator says.
// Row and cell views are only looked up, never made, so rows out of view
// keep no lift. Main thread only.
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <string>

#include "app/settings/AppSettings.h"
#include "app/shell/ReorderCoordinator.h"
#include "app/widgets/SliceGeometry.h"
#include "app/widgets/WidgetContext.h"
#include "platform/ui/TableView.h"

namespace gp {

class Menu;

class ReorderTableView : public TableView {
 public:
  using MenuProvider = std::function<std::shared_ptr<Menu>(int row)>;

  static constexpr double kPlaceholderAlpha = 0.35;
  static constexpr double kPlaceholderFade = 0.15;  // seconds
  static constexpr double kGapSlide = 0.12;         // seconds
  static constexpr double kGapThickness = 3;
  static constexpr double kGapInset = 14;

  // The context must outlive the table.
  explicit ReorderTableView(WidgetContext& ctx);

  // Not owned; the owner clears it before it goes.
  ReorderCoordinator* coordinator() const { return coordinator_; }
  void setCoordinator(ReorderCoordinator* coordinator) { coordinator_ = coordinator; }
  // Called on the first pointer movement after a pin that beat the hover.
  std::function<void()> onPointerMoved;
  // The menu of a secondary click on a row; none shows no menu.
  MenuProvider contextMenuProvider;

  // -1 clears the pin. Animated when the pinned row changed.
  void setPinnedRow(int row, bool beatsHover);
  // After every reload of the data: forgets every lift without touching a
  // cell (the reload replaced them), lays the rows out and lifts the row
  // under a resting pointer without animation.
  void hoverDidReload();
  // Reads the pointer outside the event stream (after a scroll under a still
  // pointer); reconciles without animation when the hovered row changed.
  void syncHoverToPointer();

  int hoveredRow() const { return hoveredRow_; }
  int pinnedRow() const { return pinnedRow_; }
  bool pinBeatsHover() const { return pinBeatsHover_; }
  // The rows that show a lift, in the order they were lifted, and that lift.
  const std::vector<int>& renderedRows() const { return renderedRows_; }
  HoverLift renderedLift() const { return renderedLift_; }
  bool isDraggingHeader() const { return draggingHeader_; }
  // Where the latest press was, in window coordinates.
  Point lastClickInWindow() const { return lastClickInWindow_; }
  // Where the latest secondary click (right, or control-left) was, in
  // window coordinates: the menu provider hit-tests the cell's parts there.
  Point menuLocationInWindow() const { return menuLocationInWindow_; }
  // What the drag this table started carries, while it lasts; else empty.
  const std::string& draggedToken() const { return draggedToken_; }
  // The gap the drop under way would land in (a drop row); -1 when none shows.
  int dropGapRow() const { return gapRow_; }
  View& dropGapView() const { return *gap_; }

  std::shared_ptr<Menu> menuForEvent(const Event& e) override;
  bool acceptsFirstMouse(const Event&) const override { return true; }
  void mouseDown(const Event& e) override;
  void draggingSessionEnded(DraggingSession& session, Point screen, DragOperation op) override;
  DragOperation draggingEntered(DraggingInfo& info) override;
  DragOperation draggingUpdated(DraggingInfo& info) override;
  void draggingExited(DraggingInfo& info) override;
  bool performDragOperation(DraggingInfo& info) override;
  void layout() override;
  // Plays what drags asked for: the placeholder's fades and the gap marker's slide.
  void updateLayer() override;
  void updateTrackingAreas() override;
  void mouseEntered(const Event& e) override { pointerMoved(e); }
  void mouseMoved(const Event& e) override { pointerMoved(e); }
  void mouseExited(const Event& e) override;

 private:
  void pointerMoved(const Event& e);
  void reconcile(bool animated);
  // Starts a drag from `row` when the press is on its cell's handle.
  bool startDragFromHandle(int row, const Event& e);
  // The placeholder look on the dragged row (ReorderDragLook.cpp): asked for
  // after every reload while the drag lasts, lifted when it ends; both only
  // mark the table, and showPlaceholder fades the rows in the display pass.
  void applyPlaceholder(bool animated);
  void clearPlaceholder();
  void showPlaceholder(bool animated);
  // Shows, moves or hides the gap marker for the table's drop row.
  void updateDropGap();
  void makeDropGap();

  WidgetContext& ctx_;
  const AppSettings& settings_;
  ReorderCoordinator* coordinator_ = nullptr;
  bool draggingHeader_ = false;
  bool hoverInstalled_ = false;
  int hoveredRow_ = -1;
  int pinnedRow_ = -1;
  std::vector<int> renderedRows_;
  HoverLift renderedLift_ = HoverLift::none;
  bool pinBeatsHover_ = false;
  Point lastClickInWindow_;
  Point menuLocationInWindow_;
  std::string draggedToken_;
  std::weak_ptr<View> placeholder_;
  bool placeholderChanged_ = false;   // asked for, not yet displayed
  bool placeholderAnimated_ = false;  // ... and with a fade
  std::shared_ptr<View> gap_;
  int gapRow_ = -1;
  std::optional<Point> gapSlideFrom_;  // where the marker showed before it moved, until the display pass
};

}  // namespace gp
