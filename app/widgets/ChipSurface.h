#pragma once
// The chip surface shared by the count pill and the quota capsules: a fill
// layer with the main shadow (or a hairline border in hairline themes) over
// a glow layer carrying the counter-glow of themes that have one. Both cover
// the view's bounds; the glow is added first so it lies under the fill.
#include "app/settings/AppSettings.h"
#include "platform/graphics/Layer.h"

namespace gp {

// At construction: the fill's corner radius, continuous corners, border 1.
void prepareChipSurface(Layer& fill, double radius);
// Colours and shadows for one appearance; shadow themes use the small
// form of their shadow.
void styleChipSurface(Layer& fill, Layer& glow, const AppSettings& settings, Appearance appearance);
// Frames, glow corners and the shared shadow shape.
void layoutChipSurface(Layer& fill, Layer& glow, const Rect& bounds, double radius);

}  // namespace gp
