#pragma once
// The face of a toast: a rounded card in the theme's card fill and hairline
// (frosted in the glass theme) that takes every click on the toast, even the
// first one while the app is inactive, and shows the toast's close button
// while the pointer is over it. Its subviews (tile, texts, pill) never take
// a click. Main thread only.
#include <functional>
#include <memory>

#include "app/widgets/WidgetContext.h"
#include "platform/ui/View.h"

namespace gp {

class TrackingArea;

class ToastSurfaceView : public View {
 public:
  static constexpr double kFade = 0.12;  // the close button's fade

  ToastSurfaceView(WidgetContext& ctx, const Rect& frame, double radius);

  std::function<void()> onClick;
  // Not owned: the button lives in the toast's content view.
  void setCloseButton(const std::shared_ptr<View>& button) { closeButton_ = button; }

  void updateLayer() override;
  void updateTrackingAreas() override;
  void mouseEntered(const Event& e) override;
  void mouseExited(const Event& e) override;
  void mouseDown(const Event& e) override;
  bool acceptsFirstMouse(const Event&) const override { return true; }
  void resetCursorRects() override;
  View* hitTest(Point pointInSuperview) override;

 private:
  void fadeCloseButton(double alpha);

  WidgetContext& ctx_;
  std::weak_ptr<View> closeButton_;
  const TrackingArea* tracking_ = nullptr;
};

}  // namespace gp
