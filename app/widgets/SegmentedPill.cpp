/*
 * Joins a row of buttons into one rounded strip. The constructor fixes the order of buttons and
 * dividers in segments_, and layout walks that list from left to right, using up exactly the
 * intrinsic width. Colours are resolved separately, in updateLayer.
 */
#include "app/widgets/SegmentedPill.h"

#include "app/settings/Theme.h"
#include "app/widgets/HairlineView.h"

namespace gp {

SegmentedPill::SegmentedPill(WidgetContext& ctx, std::vector<std::shared_ptr<GlassButton>> buttons) : ctx_(ctx) {
  layer()->cornerRadius = 14;
  layer()->cornerCurve = CornerCurve::Continuous;
  layer()->borderWidth = 1;
  layer()->masksToBounds = true;
  for (size_t i = 0; i < buttons.size(); ++i) {
    std::shared_ptr<View> divider;
    if (i > 0) {
      divider = std::make_shared<HairlineView>(ctx.settings());
      divider->layer()->name = "divider";
      addSubview(divider);
    }
    addSubview(buttons[i]);
    segments_.emplace_back(divider, buttons[i]);
  }
  setFrameSize(intrinsicContentSize());
}

Size SegmentedPill::intrinsicContentSize() const {
  const double n = static_cast<double>(segments_.size());
  // Three buttons take 3 * 34 + 2 = 104 points; the max keeps a pill without buttons at 0 instead
  // of -1.
  return {n * kButtonWidth + std::max(0.0, n - 1), kHeight};
}

void SegmentedPill::layout() {
  View::layout();
  const double h = bounds().size.height;
  double x = 0;
  for (const auto& [divider, button] : segments_) {
    // The first segment's divider is null, so its button starts at x = 0.
    if (divider) {
      divider->setFrame(Rect::make(x, 0, 1, h));
      x += 1;
    }
    button->setFrame(Rect::make(x, 0, kButtonWidth, h));
    x += kButtonWidth;
  }
}

void SegmentedPill::updateLayer() {
  const AppSettings& s = ctx_.settings();
  layer()->backgroundColor = resolve(Theme::cardFill(s));
  layer()->borderColor = resolve(Theme::hairline(s));
}

}  // namespace gp
