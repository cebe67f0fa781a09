#pragma once
// Where no compositing manager runs, the X server shows a translucent
// window's pixels as they are: its clear parts come out black. Such windows
// (rings, toasts, the popover's rounded corners) are then cut to the pixels
// that show, as rectangles of the window's bounding shape. Pure.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/graphics/Image.h"

namespace gp {

struct PixelSpan {
  int16_t x = 0, y = 0;
  uint16_t width = 0, height = 0;
  bool operator==(const PixelSpan&) const = default;
};

// The rectangles covering every pixel whose alpha is at least `threshold`
// (0 to 255): runs along each row, a run repeated on the rows below grown
// into one taller rectangle. Sorted by y, then x. The pixels' shown map
// made, then cut as shownSpans does.
std::vector<PixelSpan> visibleSpans(const Image& image, uint8_t threshold);
// The same within `area` only (clipped to the image): what a frame that
// redrew part of a window changes of its shape.
std::vector<PixelSpan> visibleSpans(const Image& image, uint8_t threshold, PixelSpan area);

// The same rectangles within `area`, read from the map of shown pixels
// noteShownPixels keeps (one byte a pixel, 1 where it shows, `width` bytes a
// row, `height` rows): a row equal to the one above only grows the
// rectangles, so a window's frame cut again costs little more than a compare.
std::vector<PixelSpan> shownSpans(const uint8_t* shown, int width, int height, PixelSpan area);

// What a frame changed of a cut window within `area`: the rectangles of the
// pixels that came to show and of those that stopped showing, each cut as
// shownSpans does. A cut changed by these alone exposes only those pixels,
// ours and the windows' below, where cutting the whole area out and adding
// back what shows exposes all of it twice, every frame a glow pulses.
struct ShownChange {
  std::vector<PixelSpan> came, went;
  bool empty() const { return came.empty() && went.empty(); }
};
// Notes the area's pixels in `shown` (as noteShownPixels, `width` × `height`)
// and returns what changed there, sorted by y, then x. `scratch` is working
// room the caller keeps from frame to frame: two bytes a pixel of a strip of
// the area's rows of at most kShownChangeStripBytes.
//
// `fadesOnly` says the frame changed nothing but the opacity of what it
// drew (a glow that breathes): then a pixel that fades below the threshold
// is cut out, as always, and remembered in `shown` as faded (kFadedOut), and
// one so remembered is not added back when it brightens again, while it
// keeps some alpha. A breathing glow's cut thus settles at its faintest
// outline after one breath and is not changed again, where it was cut out
// and added back at every breath, its pixels and the windows' below
// exposed each time. No pixel below the threshold is ever kept, so none
// shows dark; a pixel that fades out whole (alpha 0) is plain clear again,
// and comes back when its layer fades in. Any other frame notes pixels as
// before, so what moves or grows is cut to at once.
inline constexpr int kShownChangeStripBytes = 16 * 1024;
inline constexpr uint8_t kFadedOut = 2;  // in `shown`: cut out, faded by a fade-only frame
ShownChange noteShownChange(const uint32_t* pixels, uint8_t* shown, int width, int height, PixelSpan area,
                            uint8_t threshold, std::vector<uint8_t>& scratch, bool fadesOnly = false);

// Notes in `shown` (one byte a pixel, 1 where it shows, else 0) which of `count`
// premultiplied pixels have an alpha of at least `threshold`; whether any
// changed. It runs over every pixel a translucent window's frame put.
bool noteShownPixels(const uint32_t* pixels, uint8_t* shown, size_t count, uint8_t threshold);

}  // namespace gp
