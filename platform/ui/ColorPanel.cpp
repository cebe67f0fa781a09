#include "platform/ui/ColorPanel.h"

#include "platform/ui/ColorSwatchView.h"

namespace gp {

namespace {
std::vector<Color> defaultSwatches() {
  return {
      Color::rgb(0.96, 0.26, 0.21), Color::rgb(1.0, 0.6, 0.0),   Color::rgb(1.0, 0.84, 0.0),
      Color::rgb(0.3, 0.69, 0.31),  Color::rgb(0.0, 0.59, 0.53), Color::rgb(0.13, 0.59, 0.95),
      Color::rgb(0.25, 0.32, 0.71), Color::rgb(0.61, 0.15, 0.69), Color::rgb(0.91, 0.12, 0.39),
      Color::rgb(0.47, 0.33, 0.28), Color::rgb(0.62, 0.62, 0.62), Color::rgb(0.0, 0.0, 0.0),
  };
}

constexpr double kPadding = 12;
}  // namespace

ColorPanel::ColorPanel(Application& app)
    : Panel(app,
            Rect::make(0, 0, kPadding * 2 + kColumns * kSwatchSize,
                       kPadding * 2 + 2 * kSwatchSize),
            windowstyle::kTitled | windowstyle::kClosable),
      swatches_(defaultSwatches()) {
  setTitle("Colors");
  setFloatingPanel(true);
  setHidesOnDeactivate(true);
  view_ = std::make_shared<ColorSwatchView>(*this);
  setContentView(view_);
  center();
}

void ColorPanel::setColor(Color color) {
  color_ = color;
  view_->setNeedsDisplay();
}

Rect ColorPanel::swatchRectOnScreen(int index) const {
  Rect local = view_->swatchRect(index);
  if (local.isEmpty()) return {};
  return convertRectToScreen(view_->convertRectTo(local, nullptr));
}

void ColorPanel::userDidPick(Color color, bool final) {
  setColor(color);
  if (action_ && (continuous_ || final)) action_(color);
}

}  // namespace gp
