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
// - a context menu per row from the owner.
// Which rows are headers, groups and agent clusters the coordinator says.
// Row and cell views are only looked up, never made, so rows out of view
// keep no lift. Main thread only.
#include <functional>
#include <memory>
#include <vector>

#include "app/settings/AppSettings.h"
#include "app/shell/ReorderCoordinator.h"
#include "app/widgets/SliceGeometry.h"
#include "platform/ui/TableView.h"

namespace gp {

class Menu;

class ReorderTableView : public TableView {
 public:
  using MenuProvider = std::function<std::shared_ptr<Menu>(int row)>;

  explicit ReorderTableView(const AppSettings& settings);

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

  std::shared_ptr<Menu> menuForEvent(const Event& e) override;
  bool acceptsFirstMouse(const Event&) const override { return true; }
  void mouseDown(const Event& e) override;
  void draggingSessionEnded(DraggingSession& session, Point screen, DragOperation op) override;
  void updateTrackingAreas() override;
  void mouseEntered(const Event& e) override { pointerMoved(e); }
  void mouseMoved(const Event& e) override { pointerMoved(e); }
  void mouseExited(const Event& e) override;

 private:
  void pointerMoved(const Event& e);
  void reconcile(bool animated);
  // Starts a drag from `row` when the press is on its cell's handle.
  bool startDragFromHandle(int row, const Event& e);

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
};

}  // namespace gp
