// The box passes of a shadow's blur: each pass is the rounded mean of the
// 2r + 1 pixels around, clear beyond the edges, first along the rows, then
// down the columns; the loops that take four or eight columns at a time
// leave what the plain one leaves. Masks of every width the vector loops'
// ends meet, and boxes wider than the mask.
#include "platform/graphics/cairo/BoxBlur.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace gp::cairo {
namespace {

struct BlurMask {
  int w, h, stride;
  std::vector<uint8_t> bytes;
  BlurMask(int width, int height) : w(width), h(height), stride((width + 3) / 4 * 4 + 4), bytes(size_t(stride) * height) {}
  uint8_t& at(int x, int y) { return bytes[size_t(y) * stride + x]; }
  uint8_t at(int x, int y) const { return bytes[size_t(y) * stride + x]; }
};

// Coverage in runs, as a stroke leaves it: clear, full, and between.
BlurMask randomMask(std::mt19937& rng, int w, int h) {
  BlurMask m(w, h);
  uint32_t kind = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      if (rng() % 4 == 0) kind = rng() % 3;
      m.at(x, y) = uint8_t(kind == 0 ? 0 : kind == 1 ? 255 : rng() % 256);
    }
  // The bytes past each row's end are not the mask's: they must stay.
  for (int y = 0; y < h; ++y)
    for (int x = w; x < m.stride; ++x) m.at(x, y) = 0xA5;
  return m;
}

// The passes as defined, one pixel at a time.
BlurMask blurredByDefinition(BlurMask m, const int radii[3]) {
  auto meanOf = [](uint32_t sum, int r) {
    const uint32_t inv = (1u << 24) / uint32_t(2 * r + 1);
    return uint8_t((sum * inv + (1u << 23)) >> 24);
  };
  for (int pass = 0; pass < 3; ++pass) {
    const int r = radii[pass];
    if (r <= 0) continue;
    BlurMask rows = m;
    for (int y = 0; y < m.h; ++y)
      for (int x = 0; x < m.w; ++x) {
        uint32_t sum = 0;
        for (int k = x - r; k <= x + r; ++k) sum += k >= 0 && k < m.w ? m.at(k, y) : 0;
        rows.at(x, y) = meanOf(sum, r);
      }
    for (int y = 0; y < m.h; ++y)
      for (int x = 0; x < m.w; ++x) {
        uint32_t sum = 0;
        for (int k = y - r; k <= y + r; ++k) sum += k >= 0 && k < m.h ? rows.at(x, k) : 0;
        m.at(x, y) = meanOf(sum, r);
      }
  }
  return m;
}

std::vector<Lanes> lanesHere() {
  std::vector<Lanes> lanes{Lanes::one};
  if (widestLanes() != Lanes::one) lanes.push_back(Lanes::sse2);
  if (widestLanes() == Lanes::avx2) lanes.push_back(Lanes::avx2);
  return lanes;
}

TEST(BoxBlurTest, EveryPassIsTheRoundedMeanAroundEachPixel) {
  std::mt19937 rng(41);
  const int radiusSets[][3] = {{1, 1, 1}, {2, 3, 3}, {0, 4, 0}, {6, 6, 7}, {25, 25, 25}};
  for (Lanes lanes : lanesHere()) {
    SCOPED_TRACE(lanes == Lanes::avx2 ? "eight at a time" : lanes == Lanes::sse2 ? "four at a time" : "one by one");
    for (const auto& radii : radiusSets)
      for (int w : {1, 3, 4, 7, 8, 9, 15, 16, 17, 33}) {
        const int h = 1 + int(rng() % 20);
        SCOPED_TRACE("radii " + std::to_string(radii[0]) + "/" + std::to_string(radii[1]) + "/" +
                     std::to_string(radii[2]) + ", " + std::to_string(w) + " × " + std::to_string(h));
        BlurMask m = randomMask(rng, w, h);
        const BlurMask expected = blurredByDefinition(m, radii);
        boxBlur(m.bytes.data(), m.w, m.h, m.stride, radii, lanes);
        ASSERT_EQ(m.bytes, expected.bytes);
      }
  }
}

TEST(BoxBlurTest, RadiiMatchTheDeviation) {
  // Three boxes of widths 2r + 1 have a variance of Σ((2r + 1)² − 1) / 12.
  for (double sigma : {0.5, 1.0, 2.5, 4.0, 7.3, 12.0, 30.0}) {
    SCOPED_TRACE(sigma);
    int radii[3];
    boxRadii(sigma, radii);
    double variance = 0;
    for (int r : radii) variance += ((2.0 * r + 1) * (2.0 * r + 1) - 1) / 12;
    EXPECT_NEAR(std::sqrt(variance), sigma, 0.5);
    EXPECT_LE(radii[0], radii[2]);
  }
  BlurMask clear(12, 5);
  const int none[3] = {0, 0, 0};
  boxBlur(clear.bytes.data(), clear.w, clear.h, clear.stride, none);
  EXPECT_EQ(clear.bytes, BlurMask(12, 5).bytes);
  boxBlur(nullptr, 0, 0, 0, none);  // nothing to blur
}

}  // namespace
}  // namespace gp::cairo
