/*
 * Stores a percentage clamped to 0 to 100, so 130 becomes 100, and passes it to the bar layers at
 * display.
 */
#include "app/widgets/ContextBarView.h"

#include <algorithm>

namespace gp {

ContextBarView::ContextBarView(const AppSettings& settings) : settings_(settings), bars_(layer()) {}

void ContextBarView::configure(int pct) {
  pct_ = std::clamp(pct, 0, 100);
  setNeedsDisplay();
}

void ContextBarView::updateLayer() { bars_.apply(bounds().size, pct_, settings_, effectiveAppearance()); }

}  // namespace gp
