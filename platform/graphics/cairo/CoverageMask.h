#pragma once
// Operations on 8-bit coverage masks (one byte a pixel, rows `stride` bytes
// apart) that know where a mask is empty. A blurred ring's mask is empty in
// its middle: scaling it up and painting through it can skip that part.
#include <cstdint>

namespace gp::cairo {

// A rectangle of pixels, [x0, x1) × [y0, y1).
struct PixelBox {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool isEmpty() const { return x1 <= x0 || y1 <= y0; }
  bool operator==(const PixelBox&) const = default;
};

// A rectangle of zero coverage around the middle of the mask: the run of
// zeros through the middle pixel of the middle row, as many rows up and
// down as that run stays zero. Empty when the middle pixel is covered.
PixelBox clearMiddle(const std::uint8_t* data, int w, int h, int stride);

// The pixels of a `factor` times larger mask (see upscaleMask) that only
// read source pixels inside `clear`: they are zero when `clear` is.
PixelBox clearAfterUpscale(const PixelBox& clear, int factor);

// Bilinear enlargement of the sw × sh mask `src` by `factor` into the
// w × h mask `dst`, which must hold zeros: the pixels inside `skip` are left
// as they are.
void upscaleMask(const std::uint8_t* src, int sw, int sh, int sstride, int factor, std::uint8_t* dst, int w, int h,
                 int dstride, const PixelBox& skip = {});

}  // namespace gp::cairo
