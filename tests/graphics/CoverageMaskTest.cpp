// Coverage masks that know their empty middle: finding it, and scaling a
// mask up around it without changing a pixel.
#include "platform/graphics/cairo/CoverageMask.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace gp::cairo {
namespace {

struct Mask {
  int w, h, stride;
  std::vector<std::uint8_t> bytes;
  Mask(int width, int height) : w(width), h(height), stride((width + 3) / 4 * 4), bytes(size_t(stride) * height) {}
  std::uint8_t& at(int x, int y) { return bytes[size_t(y) * stride + x]; }
  std::uint8_t at(int x, int y) const { return bytes[size_t(y) * stride + x]; }
};

// A blurred rectangular ring as a glow leaves it: coverage that falls off
// over `soft` pixels either side of a band `band` pixels inside the edges.
Mask softRing(int w, int h, int band, int soft) {
  Mask m(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      int edge = std::min({x, y, w - 1 - x, h - 1 - y});
      int d = std::abs(edge - band);
      if (d < soft) m.at(x, y) = static_cast<std::uint8_t>(255 * (soft - d) / soft);
    }
  return m;
}

TEST(CoverageMaskTest, TheClearMiddleOfMasks) {
  // The ring's band reaches 8 + 5 pixels in from each edge.
  Mask ring = softRing(60, 40, 8, 6);
  EXPECT_EQ(clearMiddle(ring.bytes.data(), ring.w, ring.h, ring.stride), (PixelBox{14, 14, 46, 26}));

  Mask blank(20, 10);
  EXPECT_EQ(clearMiddle(blank.bytes.data(), blank.w, blank.h, blank.stride), (PixelBox{0, 0, 20, 10}));

  Mask filled(20, 10);
  filled.at(10, 5) = 1;
  EXPECT_TRUE(clearMiddle(filled.bytes.data(), filled.w, filled.h, filled.stride).isEmpty());

  // Something inside the ring, above the middle row, within the middle run:
  // the box stops below it.
  Mask dotted = softRing(60, 40, 8, 6);
  dotted.at(40, 17) = 3;
  EXPECT_EQ(clearMiddle(dotted.bytes.data(), dotted.w, dotted.h, dotted.stride), (PixelBox{14, 18, 46, 26}));

  EXPECT_TRUE(clearMiddle(nullptr, 0, 0, 0).isEmpty());
}

TEST(CoverageMaskTest, ScalingUpAroundTheClearMiddleChangesNoPixel) {
  for (int factor : {2, 4}) {
    SCOPED_TRACE(factor);
    Mask small = softRing(90, 50, 10, 7);
    const PixelBox clear = clearMiddle(small.bytes.data(), small.w, small.h, small.stride);
    ASSERT_FALSE(clear.isEmpty());
    const int w = small.w * factor - 3, h = small.h * factor - 1;  // not always whole multiples
    Mask whole(w, h), skipped(w, h);
    upscaleMask(small.bytes.data(), small.w, small.h, small.stride, factor, whole.bytes.data(), w, h, whole.stride);
    const PixelBox hole = clearAfterUpscale(clear, factor);
    ASSERT_FALSE(hole.isEmpty());
    upscaleMask(small.bytes.data(), small.w, small.h, small.stride, factor, skipped.bytes.data(), w, h,
                skipped.stride, hole);
    EXPECT_EQ(whole.bytes, skipped.bytes);
    // The scaled ring is really there, and nothing of it falls in the hole.
    EXPECT_GT(*std::max_element(whole.bytes.begin(), whole.bytes.end()), 200);
    for (int y = hole.y0; y < hole.y1; ++y)
      for (int x = hole.x0; x < hole.x1; ++x) ASSERT_EQ(whole.at(x, y), 0) << x << "," << y;
    // The ring's inside less one source pixel all round.
    EXPECT_EQ(clear, (PixelBox{17, 17, 73, 33}));
    EXPECT_EQ(hole, (PixelBox{18 * factor, 18 * factor, 72 * factor, 32 * factor}));
  }
  EXPECT_TRUE(clearAfterUpscale(PixelBox{3, 3, 4, 4}, 2).isEmpty()) << "too thin to keep a margin";
}

TEST(CoverageMaskTest, ScalingUpIsBilinearToThePixel) {
  // Each target pixel, by definition: the source point under its centre,
  // in 1/256ths, mixed across from its two neighbours in each of the two
  // rows, then down, rounded once.
  auto byDefinition = [](const Mask& s, int f, int w, int h) {
    Mask out(w, h);
    auto at = [f](int x, int n, int& whole, int& part) {
      const int pos = std::max(0, (2 * x + 1) * 256 / (2 * f) - 128);
      whole = std::min(pos >> 8, n - 1);
      part = whole + 1 < n ? pos & 255 : 0;
    };
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        int x0, fx, y0, fy;
        at(x, s.w, x0, fx);
        at(y, s.h, y0, fy);
        const int x1 = fx ? x0 + 1 : x0, y1 = fy ? y0 + 1 : y0;
        const int top = s.at(x0, y0) * (256 - fx) + s.at(x1, y0) * fx;
        const int bottom = s.at(x0, y1) * (256 - fx) + s.at(x1, y1) * fx;
        out.at(x, y) = std::uint8_t((top * (256 - fy) + bottom * fy + (1 << 15)) >> 16);
      }
    return out;
  };
  std::uint32_t seed = 7;
  auto next = [&] { return seed = seed * 1664525u + 1013904223u, seed >> 24; };
  for (int factor : {1, 2, 3, 4})
    for (int sw : {1, 2, 5, 9, 19}) {
      const int sh = 1 + int(next() % 7);
      SCOPED_TRACE(std::to_string(factor) + "× " + std::to_string(sw) + " × " + std::to_string(sh));
      Mask small(sw, sh);
      for (auto& b : small.bytes) b = std::uint8_t(next() % 3 == 0 ? 0 : next() % 2 ? 255 : next());
      // As the shadows use it, and a pixel short of whole multiples.
      for (int trim : {0, 1}) {
        const int w = std::max(1, sw * factor - trim), h = std::max(1, sh * factor - trim);
        Mask big(w, h);
        upscaleMask(small.bytes.data(), sw, sh, small.stride, factor, big.bytes.data(), w, h, big.stride);
        const Mask expected = byDefinition(small, factor, w, h);
        for (int y = 0; y < h; ++y)
          for (int x = 0; x < w; ++x) ASSERT_EQ(big.at(x, y), expected.at(x, y)) << x << "," << y;
      }
    }
}

}  // namespace
}  // namespace gp::cairo
