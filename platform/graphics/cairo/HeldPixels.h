#pragma once
// Private to the graphics floor: the whole pixels an outline's clip (a
// rounded card) holds of a box, as a few rectangles, and the rest of the box
// around them. A glow that reaches a card's rounded corners is painted
// straight into the canvas in what the card holds, and only in the corners
// by cairo, which rasterizes the outline over what it paints.
#include <cairo.h>

#include "platform/graphics/cairo/CoverageMask.h"

namespace gp::cairo {

// `box` (device pixels, under an identity transform) split by the
// context's clip, taken as convex: `held`, up to three rectangles the clip
// holds whole (a band across the middle rows, and the middle columns above
// and below it), and `rest`, up to four corners around them that it may cut.
// Rows and columns whose edges the clip holds are found from the box's
// middle row and column out, by halving for the first cut and guessing the
// others as deep: a few dozen cairo_in_clip calls. Empty rectangles are
// left empty.
struct HeldPixels {
  PixelBox held[3];
  PixelBox rest[4];
  bool holdsAny() const { return !held[0].isEmpty() || !held[1].isEmpty() || !held[2].isEmpty(); }
};
HeldPixels heldPixels(cairo_t* cr, const PixelBox& box);

}  // namespace gp::cairo
