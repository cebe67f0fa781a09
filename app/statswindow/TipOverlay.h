#pragma once
// A view laid over a ranked row that only shows the row's tip: a bubble
// centred vertically and centred on the pointer's x, kept inside the row.
// It takes no clicks and no pointer tracking, so everything reaches the row
// beneath it.
#include <optional>
#include <string>

#include "app/statswindow/TipBubble.h"
#include "app/widgets/WidgetContext.h"
#include "platform/ui/View.h"

namespace gp {

class TipOverlay : public View {
 public:
  explicit TipOverlay(WidgetContext& ctx) : ctx_(ctx), bubble_(*layer()) { layer()->name = "overlay"; }

  // None hides the tip.
  void configure(std::string text, std::optional<double> pointerX) {
    text_ = std::move(text);
    pointerX_ = pointerX;
    setNeedsDisplay();
  }

  View* hitTest(Point) override { return nullptr; }

  void updateLayer() override {
    if (!pointerX_) {
      bubble_.hide();
      return;
    }
    const Size size = bounds().size;
    const Size b = TipBubble::sizeFor(text_, 4);
    const double left = std::min(std::max(0.0, size.width - b.width), std::max(0.0, *pointerX_ - b.width / 2));
    bubble_.show(text_, Rect::make(left, (size.height - b.height) / 2, b.width, b.height), 0.97, ctx_.settings(),
                 effectiveAppearance());
  }

 private:
  WidgetContext& ctx_;
  std::string text_;
  std::optional<double> pointerX_;
  TipBubble bubble_;
};

}  // namespace gp
