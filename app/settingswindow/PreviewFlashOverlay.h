#pragma once
// A clear view over the list preview that draws one short expanding ring
// around a part of a row, to show where the last setting change landed. It
// never takes mouse events. Between flashes its ring is invisible; a new
// flash cancels a running one and starts over. A flash is asked for from
// event handlers and played at the next display pass.
#include <memory>
#include <optional>

#include "app/widgets/WidgetContext.h"
#include "platform/graphics/ShapeLayer.h"
#include "platform/ui/View.h"

namespace gp {

class PreviewFlashOverlay : public View {
 public:
  static constexpr double kDuration = 0.55;
  static constexpr double kSpread = 7;
  static constexpr double kGrow = 3.5;  // the ring's path around the target

  explicit PreviewFlashOverlay(WidgetContext& ctx);

  // Plays one ring around `target` at the next display; nothing while the
  // target is in no window or has no size.
  void flash(View& target, double radius);
  void updateLayer() override;

  const std::shared_ptr<ShapeLayer>& ring() const { return ring_; }
  View* hitTest(Point) override { return nullptr; }

 private:
  WidgetContext& ctx_;
  std::shared_ptr<ShapeLayer> ring_;
  // The flash asked for and not yet played: the ring's path, in our space.
  struct Pending {
    Rect around;
    double corner;
  };
  std::optional<Pending> pending_;
};

}  // namespace gp
