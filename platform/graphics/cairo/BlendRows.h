#pragma once
// Private to the graphics floor: rows of premultiplied ARGB32 pixels blended
// over a target with pixman's arithmetic (x·a / 255 rounded as it rounds,
// sums kept to 255), so a row painted here equals one cairo paints to the
// bit. The loops take as many pixels at a time as the processor's vectors
// hold; `Lanes` names them, so each width can be checked against the plain one.
#include <cstdint>

#include "platform/graphics/cairo/VectorLanes.h"

namespace gp::cairo {

// `count` pixels of `from` over `to`, each times `alpha` (of 255) first.
void blendPictureRow(uint32_t* to, const uint32_t* from, int count, uint32_t alpha, Lanes lanes = widestLanes());

// The premultiplied colour `color` through `count` coverage bytes of `mask`
// over `to`: what cairo_mask paints with a solid source.
void blendColorRow(uint32_t* to, const uint8_t* mask, int count, uint32_t color, Lanes lanes = widestLanes());

}  // namespace gp::cairo
