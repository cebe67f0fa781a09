#pragma once
// Private to the graphics floor: a small picture, or a colour through a
// coverage mask, painted at whole pixels straight into the canvas. A kept
// picture (a waving dot, a line of text by something that moves) is painted
// into each damaged part of every frame, and cairo's paint sets up a whole
// composite for it (about 40,000 instructions for a dot a dozen pixels wide,
// most of a moving frame); a glow's coverage is painted at every frame its
// ring fades, where cairo takes four pixels at a time. Painted here it is a
// loop over the pixels the clip lets through, with the same arithmetic as
// cairo's (BlendRows.h), so the pixels are the same to the bit.
#include <cairo.h>

#include "platform/graphics/Color.h"

namespace gp::cairo {

// Paints the ARGB32 image surface `picture` with its pixel (0, 0) at device
// pixel (x, y) over the context's target at `alpha` (0…1), inside the
// context's clip, as cairo_paint_with_alpha would under an identity
// transform. False, with nothing painted, where that is not a plain blend of
// pixels: a target that is not an ARGB32 image at one pixel a unit, an
// operator other than over, a clip that cuts through the picture's pixels
// (between pixels, or by an outline that crosses them), a faded picture
// under an outline (cairo may take its alpha there as its spans' opacity,
// a byte apart from a colour's). Where the clip is more than whole-pixel
// rectangles, a picture whose corners it holds must be one it holds whole:
// rectangles and layer outlines are convex. The renderer's one other clip,
// all of a part but a mask's whole middle, is only ever set around a masked
// layer's groups, which reach the canvas through that same clip, so what a
// paint puts in the middle never shows.
bool paintPictureAt(cairo_t* cr, cairo_surface_t* picture, int x, int y, double alpha);

// The context's source, a solid colour, through the A8 image surface `mask`
// with its pixel (0, 0) at device pixel (x, y), as cairo_mask_surface would
// under an identity transform: a blurred glow or shadow's coverage. False,
// with nothing painted, where the source is not a colour, the mask not an
// A8 image, or the target or clip as above, but for an outline that cuts
// the mask: the pixels it holds whole are painted here, and its corners
// too, through the outline's coverage of them, which one paint of cairo's
// finds (kept with the mask under a clip the renderer named, ClipStamp.h,
// and used again while it stays: CornerCoverage.h); false only when it
// holds none of the mask's rows or columns whole.
bool paintColorThroughMask(cairo_t* cr, cairo_surface_t* mask, int x, int y);

// A glow and the line it surrounds at once: `glowColor` (premultiplied, as
// cairo keeps a colour source in 8 bits) through the A8 mask `glow` at
// (gx, gy), then `lineColor` through `line` at (lx, ly), which lies within
// the glow's pixels, each row of both while it is in the cache, with one
// look at the clip for the two. The pixels are those of
// paintColorThroughMask for the glow and then for the line, to the bit; the
// context's source is left the line's colour, as after those. False, with
// nothing painted, where paintColorThroughMask would refuse the glow, or the
// line does not lie within it.
bool paintColorsThroughMasks(cairo_t* cr, cairo_surface_t* glow, int gx, int gy, Color glowColor,
                             cairo_surface_t* line, int lx, int ly, Color lineColor);

}  // namespace gp::cairo
