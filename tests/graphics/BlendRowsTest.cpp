// The blend loops that take four or eight pixels at a time leave the pixels
// the one that takes them one by one leaves, over rows of every length their
// ends meet, for pictures and for a colour through coverage.
#include "platform/graphics/cairo/BlendRows.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace gp {
namespace {

using cairo::Lanes;

// Premultiplied pixels: clear, opaque and between, never a channel above
// the alpha; in runs, so whole groups of four or eight are clear or opaque.
std::vector<uint32_t> premultipliedRow(std::mt19937& rng, int count) {
  std::vector<uint32_t> row(size_t(count) + 1);  // one past the end, which must stay
  uint32_t kind = 0;
  for (uint32_t& p : row) {
    if (rng() % 5 == 0) kind = rng() % 3;
    const uint32_t a = kind == 0 ? 0 : kind == 1 ? 255 : rng() % 256;
    auto channel = [&] { return a ? uint32_t(rng() % (a + 1)) : 0u; };
    p = a << 24 | channel() << 16 | channel() << 8 | channel();
  }
  return row;
}

std::vector<uint8_t> coverageRow(std::mt19937& rng, int count) {
  std::vector<uint8_t> row(size_t(count) + 1);
  uint32_t kind = 0;
  for (uint8_t& m : row) {
    if (rng() % 5 == 0) kind = rng() % 3;
    m = uint8_t(kind == 0 ? 0 : kind == 1 ? 255 : rng() % 256);
  }
  return row;
}

std::vector<Lanes> widerLanes() {
  std::vector<Lanes> lanes;
  if (cairo::widestLanes() != Lanes::one) lanes.push_back(Lanes::sse2);
  if (cairo::widestLanes() == Lanes::avx2) lanes.push_back(Lanes::avx2);
  return lanes;
}

TEST(BlendRowsTest, EveryWidthBlendsAsPixelByPixel) {
  const std::vector<Lanes> lanes = widerLanes();
  if (lanes.empty()) GTEST_SKIP() << "this processor blends pixel by pixel only";
  std::mt19937 rng(29);
  for (Lanes wide : lanes) {
    SCOPED_TRACE(wide == Lanes::avx2 ? "eight at a time" : "four at a time");
    for (int count = 0; count <= 41; ++count) {
      SCOPED_TRACE("a row of " + std::to_string(count));
      for (int round = 0; round < 20; ++round) {
        const std::vector<uint32_t> target = premultipliedRow(rng, count);
        const std::vector<uint32_t> picture = premultipliedRow(rng, count);
        const uint32_t alphas[] = {255, 1, uint32_t(rng() % 256)};
        const uint32_t alpha = alphas[round % 3];
        std::vector<uint32_t> one = target, many = target;
        cairo::blendPictureRow(one.data(), picture.data(), count, alpha, Lanes::one);
        cairo::blendPictureRow(many.data(), picture.data(), count, alpha, wide);
        EXPECT_EQ(many, one) << "a picture at " << alpha;

        const std::vector<uint8_t> coverage = coverageRow(rng, count);
        const uint32_t colors[] = {0xff336699u, premultipliedRow(rng, 1)[0], 0x01000000u};
        const uint32_t color = colors[round % 3];
        one = target, many = target;
        cairo::blendColorRow(one.data(), coverage.data(), count, color, Lanes::one);
        cairo::blendColorRow(many.data(), coverage.data(), count, color, wide);
        EXPECT_EQ(many, one) << "the colour " << std::hex << color;
      }
    }
  }
}

}  // namespace
}  // namespace gp
