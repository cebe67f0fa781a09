#include "platform/graphics/cairo/CoverageMask.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace gp::cairo {

namespace {
bool zeroRun(const std::uint8_t* row, int x0, int x1) {
  return std::all_of(row + x0, row + x1, [](std::uint8_t v) { return v == 0; });
}
}  // namespace

PixelBox clearMiddle(const std::uint8_t* data, int w, int h, int stride) {
  if (w <= 0 || h <= 0) return {};
  const int xc = w / 2, yc = h / 2;
  const std::uint8_t* mid = data + static_cast<std::size_t>(yc) * stride;
  if (mid[xc] != 0) return {};
  PixelBox box{xc, yc, xc + 1, yc + 1};
  while (box.x0 > 0 && mid[box.x0 - 1] == 0) --box.x0;
  while (box.x1 < w && mid[box.x1] == 0) ++box.x1;
  auto row = [&](int y) { return data + static_cast<std::size_t>(y) * stride; };
  while (box.y0 > 0 && zeroRun(row(box.y0 - 1), box.x0, box.x1)) --box.y0;
  while (box.y1 < h && zeroRun(row(box.y1), box.x0, box.x1)) ++box.y1;
  return box;
}

PixelBox clearAfterUpscale(const PixelBox& clear, int factor) {
  // A target pixel reads the source pixel under its centre and the next
  // one; one source pixel of margin on each side keeps both inside.
  if (clear.isEmpty() || factor < 1) return {};
  PixelBox out{(clear.x0 + 1) * factor, (clear.y0 + 1) * factor, (clear.x1 - 1) * factor, (clear.y1 - 1) * factor};
  return out.isEmpty() ? PixelBox{} : out;
}

void upscaleMask(const std::uint8_t* src, int sw, int sh, int sstride, int factor, std::uint8_t* dst, int w, int h,
                 int dstride, const PixelBox& skip) {
  if (sw <= 0 || sh <= 0 || w <= 0 || h <= 0 || factor < 1) return;
  const int f = factor;
  // Source coordinate of each target column, in 1/256ths.
  std::vector<int> x0(static_cast<std::size_t>(w)), fx(static_cast<std::size_t>(w));
  for (int x = 0; x < w; ++x) {
    int pos = std::max(0, ((2 * x + 1) * 256 / (2 * f)) - 128);
    x0[x] = std::min(pos >> 8, sw - 1);
    fx[x] = x0[x] + 1 < sw ? pos & 255 : 0;
  }
  auto span = [&](const std::uint8_t* r0, const std::uint8_t* r1, int fy, std::uint8_t* out, int from, int to) {
    for (int x = from; x < to; ++x) {
      int a = x0[x], b = fx[x] ? a + 1 : a;
      int top = r0[a] * (256 - fx[x]) + r0[b] * fx[x];
      int bottom = r1[a] * (256 - fx[x]) + r1[b] * fx[x];
      out[x] = static_cast<std::uint8_t>((top * (256 - fy) + bottom * fy + (1 << 15)) >> 16);
    }
  };
  const int skipFrom = std::clamp(skip.x0, 0, w), skipTo = std::clamp(skip.x1, skipFrom, w);
  for (int y = 0; y < h; ++y) {
    int pos = std::max(0, ((2 * y + 1) * 256 / (2 * f)) - 128);
    int y0 = std::min(pos >> 8, sh - 1), fy = y0 + 1 < sh ? pos & 255 : 0;
    const std::uint8_t* r0 = src + static_cast<std::size_t>(y0) * sstride;
    const std::uint8_t* r1 = fy ? r0 + sstride : r0;
    std::uint8_t* out = dst + static_cast<std::size_t>(y) * dstride;
    if (y >= skip.y0 && y < skip.y1 && skipTo > skipFrom) {
      span(r0, r1, fy, out, 0, skipFrom);
      span(r0, r1, fy, out, skipTo, w);
    } else {
      span(r0, r1, fy, out, 0, w);
    }
  }
}

}  // namespace gp::cairo
