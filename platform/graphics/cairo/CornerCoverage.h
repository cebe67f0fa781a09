#pragma once
// Private to the graphics floor: what a rounded card's clip lets through at
// the corners of a glow's box, kept with the glow's mask. A glow that fades
// under a still card is painted through the same clip at the same place
// frame after frame; cairo would rasterize the card's outline over each
// corner every time (and the pixels it holds whole be found anew by asking
// cairo_in_clip). Kept, the corners are a blend like the rest of the glow.
//
// The coverage is cairo's own: a colour through a mask under an outline
// composites as the colour through (mask × clip coverage, rounded as
// pixman rounds) over the target, the clip's coverage rasterized from the
// whole clip once per pixel whatever the mask holds. So it is found by
// painting white through full coverage under the clip, the clip as it is
// (a clip narrowed to each corner moves the outline's edges where the
// rectangle crosses them, and now and then a pixel by one), and the pixels
// of every paint through it are cairo's to the bit.
#include <cairo.h>

#include <cstdint>
#include <vector>

#include "platform/graphics/cairo/HeldPixels.h"

namespace gp::cairo {

struct CornerCoverage {
  // What it was found for: the clip's word (ClipStamp.h) and extents, and
  // the device pixel of the mask's first.
  uint64_t stamp = 0;
  double extents[4] = {};
  int x = 0, y = 0;
  bool parted = false;   // `parts` and `split` are set
  HeldPixels parts;      // the pixels the clip holds whole, and the rest
  bool split = false;    // false: the clip holds the whole box (parts.held[0])
  // The clip's coverage (0…255) of each rest part's pixels, row by row.
  std::vector<uint8_t> coverage[4];
  bool found = false;
};

// The entry kept with the A8 `mask` for the context's clip, with the mask's
// pixel (0, 0) at device pixel (x, y), under an identity transform: made
// (empty) where there is none. Null where the clip has no word. A few
// entries are kept per mask (a glow painted in a frame's parts, or a shadow
// painted band by band, sees a clip of its own in each), the oldest let go.
CornerCoverage* keptCorners(cairo_t* cr, cairo_surface_t* mask, int x, int y);

// The clip's coverage of each of `rest` (device pixels, under an identity
// transform) into `coverage`, row by row: found on the context's target
// itself, an ARGB32 image at one pixel a unit, offset by (dx, dy), whose
// pixels there are set aside, cleared, painted white through full coverage
// of the parts alone by cairo, read and put back. False, with the target as
// it was, where a part reaches outside the target or cairo could not.
bool findCornerCoverage(cairo_t* cr, const PixelBox (&rest)[4], int dx, int dy, std::vector<uint8_t> (&coverage)[4]);

}  // namespace gp::cairo
