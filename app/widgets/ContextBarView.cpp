#include "app/widgets/ContextBarView.h"

namespace gp {

ContextBarView::ContextBarView(const AppSettings& settings) : settings_(settings), bars_(layer()) {
  setNeedsLayout();
  bars_.style(settings_, effectiveAppearance());
}

void ContextBarView::configure(int pct) {
  bars_.setPct(pct, bounds().size, settings_, effectiveAppearance());
}

void ContextBarView::layout() {
  View::layout();
  bars_.layout(bounds().size);
}

void ContextBarView::viewDidChangeEffectiveAppearance() {
  View::viewDidChangeEffectiveAppearance();
  bars_.style(settings_, effectiveAppearance());
}

}  // namespace gp
