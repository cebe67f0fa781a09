#pragma once
// Where no compositing manager blends our windows with what is behind them,
// a status item's window shown on its own would show its faint bed black, and
// cut to the pixels that show well only its dot and digits would remain,
// jagged, with clicks between them falling through. Such a window is laid on
// a plate instead: the rounded outline around everything it draws, its ends
// as round as it is high, filled with a solid colour (light, or dark under a
// bed of light paint, as a dark desktop draws it), with the picture's
// anti-aliased edges blended over it. The window is then cut to the plate,
// which takes its clicks whole. Pure.
#include <vector>

#include "platform/graphics/Image.h"
#include "platform/x11/AlphaShape.h"

namespace gp {

// Lays the picture on its plate in place and gives the plate's pixels as
// rectangles sorted by y, then x; none for a picture with nothing drawn.
std::vector<PixelSpan> layOnPlate(Image& canvas);

}  // namespace gp
