#include "platform/graphics/cairo/BoxBlur.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#if defined(__x86_64__)
#include <immintrin.h>
#define GP_BOX_X86 1
#endif

namespace gp::cairo {

void boxRadii(double sigma, int radii[3]) {
  double ideal = std::sqrt(12 * sigma * sigma / 3 + 1);
  int lower = static_cast<int>(std::floor(ideal));
  if (lower % 2 == 0) --lower;
  int upper = lower + 2;
  double m = std::round((12 * sigma * sigma - 3.0 * lower * lower - 12.0 * lower - 9) / (-4.0 * lower - 4));
  for (int pass = 0; pass < 3; ++pass) radii[pass] = ((pass < m ? lower : upper) - 1) / 2;
}

namespace {

// A box's sum of 2r + 1 pixels as their mean: sum · (2²⁴ / (2r + 1)),
// rounded. The sum is at most 255 · (2r + 1), so the product stays below 2³².
uint32_t reciprocal(int r) { return (1u << 24) / static_cast<uint32_t>(2 * r + 1); }
inline uint8_t mean(uint32_t sum, uint32_t inv) { return static_cast<uint8_t>((sum * inv + (1u << 23)) >> 24); }

// The mean over 2r + 1 pixels along one row, `in` → `out`. The sum slides:
// pixel x + r comes in before x is written, x − r goes after. Where each
// happens is worked out once, so the loops carry no tests.
void boxRow(const uint8_t* in, uint8_t* out, int w, int r) {
  const uint32_t inv = reciprocal(r);
  uint32_t sum = 0;
  for (int i = 0; i < std::min(r, w); ++i) sum += in[i];
  const int addEnd = std::max(0, w - r), dropFrom = std::min(r, w);
  int x = 0;
  for (; x < std::min(addEnd, dropFrom); ++x) {
    sum += in[x + r];
    out[x] = mean(sum, inv);
  }
  // A box as wide as the row: a stretch neither comes in nor goes.
  for (; x < dropFrom; ++x) out[x] = mean(sum, inv);
  for (; x < addEnd; ++x) {
    sum += in[x + r];
    out[x] = mean(sum, inv);
    sum -= in[x - r];
  }
  for (; x < w; ++x) {
    out[x] = mean(sum, inv);
    sum -= in[x - r];
  }
}

// One output row of a pass down the columns: each column's sum takes the
// row coming in, gives its mean, and loses the row going out. The wider
// loops return where they stopped.
#if GP_BOX_X86
int columnStep4(uint32_t* sums, const uint8_t* add, const uint8_t* drop, uint8_t* out, int w, uint32_t inv) {
  const __m128i zero = _mm_setzero_si128(), vinv = _mm_set1_epi32(static_cast<int>(inv));
  const __m128i half = _mm_set1_epi64x(1 << 23);
  auto widen = [&](const uint8_t* p) {
    uint32_t four;
    std::memcpy(&four, p, 4);
    return _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(four)), zero), zero);
  };
  int x = 0;
  for (; x + 4 <= w; x += 4) {
    auto* at = reinterpret_cast<__m128i*>(sums + x);
    __m128i s = _mm_add_epi32(_mm_loadu_si128(at), widen(add + x));
    // The products of lanes 0 and 2, then 1 and 3, whole in 64 bits.
    const __m128i even = _mm_srli_epi64(_mm_add_epi64(_mm_mul_epu32(s, vinv), half), 24);
    const __m128i odd = _mm_srli_epi64(_mm_add_epi64(_mm_mul_epu32(_mm_srli_epi64(s, 32), vinv), half), 24);
    const __m128i means = _mm_or_si128(even, _mm_slli_epi64(odd, 32));
    const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(means, zero), zero);
    const uint32_t four = static_cast<uint32_t>(_mm_cvtsi128_si32(bytes));
    std::memcpy(out + x, &four, 4);
    _mm_storeu_si128(at, _mm_sub_epi32(s, widen(drop + x)));
  }
  return x;
}

[[gnu::target("avx2")]] int columnStep8(uint32_t* sums, const uint8_t* add, const uint8_t* drop, uint8_t* out, int w,
                                        uint32_t inv) {
  const __m256i vinv = _mm256_set1_epi32(static_cast<int>(inv)), half = _mm256_set1_epi32(1 << 23);
  int x = 0;
  for (; x + 8 <= w; x += 8) {
    auto* at = reinterpret_cast<__m256i*>(sums + x);
    const __m128i in = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(add + x));
    __m256i s = _mm256_add_epi32(_mm256_loadu_si256(at), _mm256_cvtepu8_epi32(in));
    const __m256i means = _mm256_srli_epi32(_mm256_add_epi32(_mm256_mullo_epi32(s, vinv), half), 24);
    const __m128i words = _mm_packus_epi32(_mm256_castsi256_si128(means), _mm256_extracti128_si256(means, 1));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out + x), _mm_packus_epi16(words, words));
    const __m128i gone = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(drop + x));
    _mm256_storeu_si256(at, _mm256_sub_epi32(s, _mm256_cvtepu8_epi32(gone)));
  }
  return x;
}
#else
int columnStep4(uint32_t*, const uint8_t*, const uint8_t*, uint8_t*, int, uint32_t) { return 0; }
int columnStep8(uint32_t*, const uint8_t*, const uint8_t*, uint8_t*, int, uint32_t) { return 0; }
#endif

void columnStep(uint32_t* sums, const uint8_t* add, const uint8_t* drop, uint8_t* out, int w, uint32_t inv,
                Lanes lanes) {
  inLanes(
      w, lanes, [&](int x) { return x + columnStep8(sums + x, add + x, drop + x, out + x, w - x, inv); },
      [&](int x) { return x + columnStep4(sums + x, add + x, drop + x, out + x, w - x, inv); },
      [&](int x) {
        const uint32_t s = sums[x] + add[x];
        out[x] = mean(s, inv);
        sums[x] = s - drop[x];
      });
}

// The mean over 2r + 1 pixels down each column, `src` → `dst`. Rows past
// the ends are the clear row `zeros`.
void boxColumns(const uint8_t* src, uint8_t* dst, int w, int h, int stride, int r, uint32_t* sums,
                const uint8_t* zeros, Lanes lanes) {
  const uint32_t inv = reciprocal(r);
  std::fill_n(sums, w, 0u);
  for (int i = 0; i < std::min(r, h); ++i) {
    const uint8_t* in = src + static_cast<size_t>(i) * stride;
    for (int x = 0; x < w; ++x) sums[x] += in[x];
  }
  for (int y = 0; y < h; ++y) {
    const uint8_t* add = y + r < h ? src + static_cast<size_t>(y + r) * stride : zeros;
    const uint8_t* drop = y - r >= 0 ? src + static_cast<size_t>(y - r) * stride : zeros;
    columnStep(sums, add, drop, dst + static_cast<size_t>(y) * stride, w, inv, lanes);
  }
}

}  // namespace

void boxBlur(uint8_t* data, int w, int h, int stride, const int radii[3], Lanes lanes) {
  if (w <= 0 || h <= 0) return;
  // Every byte of a row the passes read is written first: no clearing.
  const auto between = std::make_unique_for_overwrite<uint8_t[]>(static_cast<size_t>(stride) * h);
  std::vector<uint32_t> sums(static_cast<size_t>(w));
  const std::vector<uint8_t> zeros(static_cast<size_t>(w), 0);
  for (int pass = 0; pass < 3; ++pass) {
    const int r = radii[pass];
    if (r <= 0) continue;
    for (int y = 0; y < h; ++y)
      boxRow(data + static_cast<size_t>(y) * stride, between.get() + static_cast<size_t>(y) * stride, w, r);
    boxColumns(between.get(), data, w, h, stride, r, sums.data(), zeros.data(), lanes);
  }
}

}  // namespace gp::cairo
