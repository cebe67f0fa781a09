#pragma once
// How far a stroked line can paint from its path: a frame's part that lies
// farther from every piece of a card's outline than that (a dot moving in
// the middle of the card) needs no stroke at all, and stroking the whole
// outline only to clip it away costs as much as a large drawing.
#include "platform/graphics/Geometry.h"
#include "platform/graphics/Path.h"
#include "platform/graphics/StrokeStyle.h"

namespace gp {

// Whether a line along `path` in `stroke` paints nothing inside `area` (the
// path's space): every piece of the path, the box around its ends and
// control points (a curve stays inside it), keeps farther from `area` than
// the line reaches, which is half its width (more at square caps and mitred
// joins) and `margin` (a pixel of antialiasing, in the same units).
bool strokeMisses(const Path& path, const StrokeStyle& stroke, const Rect& area, double margin);

}  // namespace gp
