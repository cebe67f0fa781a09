#pragma once
// The chip surface shared by the count pill and the quota capsules: a fill
// layer with the main shadow (or a hairline border in hairline themes) over
// a glow layer carrying the counter-glow of themes that have one. Both cover
// the view's bounds; the glow lies under the fill.
#include <memory>

#include "app/settings/AppSettings.h"
#include "platform/graphics/Layer.h"

namespace gp {

// Colours and shadows for one appearance; shadow themes use the small
// form of their shadow.
void styleChipSurface(Layer& fill, Layer& glow, const AppSettings& settings, Appearance appearance);
// Frames, corners and the shared shadow shape.
void layoutChipSurface(Layer& fill, Layer& glow, const Rect& bounds, double radius);

// The two layers under a view's own content: "glow", then "fill".
class ChipSurface {
 public:
  ChipSurface(Layer& host, double radius);
  // The surface over `bounds` in the look of `appearance`.
  void apply(const Rect& bounds, const AppSettings& settings, Appearance appearance);

 private:
  double radius_;
  std::shared_ptr<Layer> glow_ = Layer::create();
  std::shared_ptr<Layer> fill_ = Layer::create();
};

}  // namespace gp
