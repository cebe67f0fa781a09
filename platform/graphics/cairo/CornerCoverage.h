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
// whole clip once per pixel whatever the mask holds. So the coverage is
// found once by painting white through full coverage under the clip, and
// the pixels of every later paint are cairo's to the bit.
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
  int uses = 0;          // paints that found it; the parts are set from the first
  HeldPixels parts;      // the pixels the clip holds whole, and the rest
  bool split = false;    // false: the clip holds the whole box (parts.held[0])
  // The clip's coverage (0…255) of each rest part's pixels, row by row;
  // found from the second paint on (a mask used once is not worth it).
  std::vector<uint8_t> coverage[4];
  bool found = false;
};

// The entry kept with the A8 `mask` for the context's clip, with the mask's
// pixel (0, 0) at device pixel (x, y), under an identity transform: made
// (no uses yet) where there is none. Null where the clip has no word. A few
// entries are kept per mask (a glow painted in a frame's parts, or a shadow
// painted band by band, sees a clip of its own in each), the oldest let go.
CornerCoverage* keptCorners(cairo_t* cr, cairo_surface_t* mask, int x, int y);

// Sets `c.coverage` for its rest parts from cairo, under the context's clip
// and an identity transform: white through full coverage in a group.
// False, with nothing found, where cairo gave no picture to read.
bool findCornerCoverage(cairo_t* cr, CornerCoverage& c);

}  // namespace gp::cairo
