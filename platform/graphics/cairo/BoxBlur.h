#pragma once
// Private to the graphics floor: the blur of a shadow's coverage, three box
// passes whose combined variance is the Gaussian's, each along the rows and
// then down the columns. A pass down the columns takes a row of columns at a
// time, as many as the vectors hold (`Lanes`), each width the same to the
// bit as the plain loop.
#include <cstdint>

#include "platform/graphics/cairo/VectorLanes.h"

namespace gp::cairo {

// The radii of three boxes (each 2r + 1 pixels wide) for a Gaussian of
// deviation `sigma` pixels.
void boxRadii(double sigma, int radii[3]);

// Blurs the w × h A8 mask (rows `stride` bytes apart) in place by the three
// boxes; a radius of 0 is no pass. Pixels past the edges count as clear.
void boxBlur(uint8_t* data, int w, int h, int stride, const int radii[3], Lanes lanes = widestLanes());

}  // namespace gp::cairo
