#pragma once
// The content of one toast window, 356 × 78 points: the opaque base, the
// clickable surface holding the status-tinted tile with the project's badge
// and its animated ring, the project and task texts and the status pill,
// and, for a waiting toast, the close button in the top-left corner (hidden
// until the pointer is over the toast). Main thread only.
#include <memory>

#include "app/attention/AttentionToasts.h"
#include "app/attention/ToastTileRing.h"
#include "app/widgets/WidgetContext.h"
#include "platform/ui/View.h"

namespace gp {

class CapsuleLabel;
class Label;
class LogoBadge;
class ToastCloseButton;
class ToastIconTile;
class ToastSurfaceView;

class ToastCard : public View {
 public:
  static constexpr double kRadius = 19;

  // With `closable` the card has a close button.
  ToastCard(WidgetContext& ctx, const ToastRequest& request, bool closable, TileRingMaker ringMaker);

  // Pill, tile and ring show the status; the ring starts over.
  void showStatus(SessionStatus status);

  ToastSurfaceView& surface() const { return *surface_; }
  ToastTileRing& tileRing() const { return *ring_; }
  // None for a toast that is not closable.
  ToastCloseButton* closeButton() const { return close_.get(); }

 private:
  void constrain();

  WidgetContext& ctx_;
  std::shared_ptr<ToastSurfaceView> surface_;
  std::shared_ptr<ToastIconTile> tile_;
  std::shared_ptr<LogoBadge> badge_;
  std::shared_ptr<ToastTileRing> ring_;
  std::shared_ptr<Label> title_;
  std::shared_ptr<Label> subtitle_;
  std::shared_ptr<CapsuleLabel> pill_;
  std::shared_ptr<ToastCloseButton> close_;
};

}  // namespace gp
