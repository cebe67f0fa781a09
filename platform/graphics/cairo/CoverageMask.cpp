#include "platform/graphics/cairo/CoverageMask.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#if defined(__x86_64__)
#include <emmintrin.h>
#endif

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

namespace {

// Target pixels [from, to) of one row: the two source rows, already spread
// across (`top`, `bottom`, each pixel at most 255 · 256), mixed down by
// fy / 256 and rounded.
void mixRows(const std::uint16_t* top, const std::uint16_t* bottom, int fy, std::uint8_t* out, int from, int to) {
  int x = from;
#if defined(__x86_64__)
  // Eight pixels at a time: each weighted pixel whole in 32 bits, from the
  // low and high halves of the 16-bit products.
  const __m128i wTop = _mm_set1_epi16(static_cast<short>(256 - fy)), wBottom = _mm_set1_epi16(static_cast<short>(fy));
  const __m128i half = _mm_set1_epi32(1 << 15), zero = _mm_setzero_si128();
  for (; x + 8 <= to; x += 8) {
    const __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(top + x));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bottom + x));
    const __m128i tLo = _mm_mullo_epi16(t, wTop), tHi = _mm_mulhi_epu16(t, wTop);
    const __m128i bLo = _mm_mullo_epi16(b, wBottom), bHi = _mm_mulhi_epu16(b, wBottom);
    auto rounded = [&](__m128i tw, __m128i bw) { return _mm_srli_epi32(_mm_add_epi32(_mm_add_epi32(tw, bw), half), 16); };
    const __m128i first = rounded(_mm_unpacklo_epi16(tLo, tHi), _mm_unpacklo_epi16(bLo, bHi));
    const __m128i second = rounded(_mm_unpackhi_epi16(tLo, tHi), _mm_unpackhi_epi16(bLo, bHi));
    const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(first, second), zero);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out + x), bytes);
  }
#endif
  for (; x < to; ++x) out[x] = static_cast<std::uint8_t>((top[x] * (256 - fy) + bottom[x] * fy + (1 << 15)) >> 16);
}

}  // namespace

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
  // Each source row is spread across the target's width once, into one of
  // two kept rows, and mixed with the next for every target row between
  // them: the same sum of four weighted pixels as mixing each target pixel
  // from scratch, so the same rounding.
  std::vector<std::uint16_t> spread(2 * static_cast<std::size_t>(w));
  int held[2] = {-1, -1};
  auto across = [&](int row) -> const std::uint16_t* {
    const int slot = row & 1;
    std::uint16_t* out = spread.data() + static_cast<std::size_t>(slot) * w;
    if (held[slot] != row) {
      const std::uint8_t* in = src + static_cast<std::size_t>(row) * sstride;
      for (int x = 0; x < w; ++x) {
        const int a = x0[x], b = fx[x] ? a + 1 : a;
        out[x] = static_cast<std::uint16_t>(in[a] * (256 - fx[x]) + in[b] * fx[x]);
      }
      held[slot] = row;
    }
    return out;
  };
  const int skipFrom = std::clamp(skip.x0, 0, w), skipTo = std::clamp(skip.x1, skipFrom, w);
  for (int y = 0; y < h; ++y) {
    int pos = std::max(0, ((2 * y + 1) * 256 / (2 * f)) - 128);
    int y0 = std::min(pos >> 8, sh - 1), fy = y0 + 1 < sh ? pos & 255 : 0;
    const std::uint16_t* top = across(y0);
    const std::uint16_t* bottom = fy ? across(y0 + 1) : top;
    std::uint8_t* out = dst + static_cast<std::size_t>(y) * dstride;
    if (y >= skip.y0 && y < skip.y1 && skipTo > skipFrom) {
      mixRows(top, bottom, fy, out, 0, skipFrom);
      mixRows(top, bottom, fy, out, skipTo, w);
    } else {
      mixRows(top, bottom, fy, out, 0, w);
    }
  }
}

}  // namespace gp::cairo
