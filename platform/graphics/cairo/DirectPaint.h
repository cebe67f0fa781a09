#pragma once
// Private to the graphics floor: a small picture painted at whole pixels
// straight into the canvas. A kept picture (a waving dot, a line of text by
// something that moves) is painted into each damaged part of every frame,
// and cairo's paint sets up a whole composite for it (about 40,000
// instructions for a dot a dozen pixels wide, most of a moving frame);
// painted here it is a loop over the pixels the clip lets through, with
// the same arithmetic as cairo's, so the pixels are the same to the bit.
#include <cairo.h>

namespace gp::cairo {

// Paints the ARGB32 image surface `picture` with its pixel (0, 0) at device
// pixel (x, y) over the context's target at `alpha` (0…1), inside the
// context's clip, as cairo_paint_with_alpha would under an identity
// transform. False, with nothing painted, where that is not a plain blend of
// pixels: a target that is not an ARGB32 image at one pixel a unit, an
// operator other than over, a clip that cuts through the picture's pixels
// (between pixels, or by an outline that crosses them). The clip must be
// convex where it is more than whole-pixel rectangles (rectangles and layer
// outlines, as every clip the renderer sets is): a picture whose corners it
// holds it holds whole.
bool paintPictureAt(cairo_t* cr, cairo_surface_t* picture, int x, int y, double alpha);

}  // namespace gp::cairo
