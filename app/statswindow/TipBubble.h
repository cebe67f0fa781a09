#pragma once
// The tip bubble of the charts and the ranked rows: one line of text in a
// rounded box with a hairline edge, 7 points of room left and right. The
// owner places it; it stays hidden until shown.
#include <memory>
#include <string>

#include "app/settings/AppSettings.h"
#include "app/statswindow/ChartText.h"
#include "platform/graphics/Layer.h"
#include "platform/graphics/ShapeLayer.h"

namespace gp {

class TipBubble {
 public:
  static constexpr double kPadX = 7;
  static constexpr double kRadius = 6;

  // Adds the bubble to `host` as "tip" (holding "tipFill" and "tipText").
  explicit TipBubble(Layer& host);

  // The bubble's size for `text`: 14 points wider than the text and
  // 2 × padY higher.
  static Size sizeFor(const std::string& text, double padY);
  static FontDescriptor font();

  // Shows `text` in a bubble covering `frame` (host coordinates), its fill
  // at `fillAlpha`, the text centred vertically.
  void show(const std::string& text, const Rect& frame, double fillAlpha, const AppSettings& settings,
            Appearance appearance);
  void hide() { tip_->hidden = true; }
  bool visible() const { return !tip_->hidden; }
  Layer& layer() { return *tip_; }

 private:
  std::shared_ptr<Layer> tip_;
  std::shared_ptr<ShapeLayer> fill_;
  std::shared_ptr<CrispTextLayer> text_;
};

}  // namespace gp
