#include "platform/graphics/cairo/BlendRows.h"

#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#define GP_BLEND_X86 1
#endif

namespace gp::cairo {

namespace {

// The four channels of `p` each times a / 255, rounded as pixman rounds:
// two channels at a time, eight bits apart in a 32-bit word.
inline uint32_t times(uint32_t p, uint32_t a) {
  uint32_t rb = (p & 0xff00ff) * a + 0x800080;
  rb = ((rb + ((rb >> 8) & 0xff00ff)) >> 8) & 0xff00ff;
  uint32_t ag = ((p >> 8) & 0xff00ff) * a + 0x800080;
  ag = (ag + ((ag >> 8) & 0xff00ff)) & 0xff00ff00;
  return rb | ag;
}

// Each channel of p + q, kept to 255.
inline uint32_t plus(uint32_t p, uint32_t q) {
  auto pair = [](uint32_t x, uint32_t y) {
    uint32_t t = x + y;  // two channels of up to 510 each
    t |= 0x1000100 - ((t >> 8) & 0xff00ff);
    return t & 0xff00ff;
  };
  return pair(p & 0xff00ff, q & 0xff00ff) | pair((p >> 8) & 0xff00ff, (q >> 8) & 0xff00ff) << 8;
}

// One pixel `s` times `a` (of 255) over `to`.
inline void blendPixel(uint32_t& to, uint32_t s, uint32_t a) {
  if (s == 0 || a == 0) return;
  if (a != 255) s = times(s, a);
  const uint32_t keep = 255 - (s >> 24);
  to = keep == 0 ? s : plus(s, times(to, keep));
}

#if GP_BLEND_X86
// Pixels widened to 16-bit lanes, as pixman's vector code works: x·a / 255
// as ((x·a + 0x80) · 0x101) >> 16, which rounds alike.
inline __m128i times16(__m128i x, __m128i a) {
  const __m128i t = _mm_add_epi16(_mm_mullo_epi16(x, a), _mm_set1_epi16(0x80));
  return _mm_mulhi_epu16(t, _mm_set1_epi16(0x101));
}

// Each pixel's alpha in its four lanes, turned to 255 − alpha.
inline __m128i keep16(__m128i x) {
  const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(x, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
  return _mm_xor_si128(a, _mm_set1_epi16(0xff));
}

// Two pixels each of sLo and sHi (already times their alpha) over four of `at`.
inline void over4(uint32_t* at, __m128i sLo, __m128i sHi) {
  const __m128i zero = _mm_setzero_si128();
  auto* p = reinterpret_cast<__m128i*>(at);
  const __m128i d = _mm_loadu_si128(p);
  const __m128i dLo = times16(_mm_unpacklo_epi8(d, zero), keep16(sLo));
  const __m128i dHi = times16(_mm_unpackhi_epi8(d, zero), keep16(sHi));
  _mm_storeu_si128(p, _mm_adds_epu8(_mm_packus_epi16(sLo, sHi), _mm_packus_epi16(dLo, dHi)));
}

int pictureRow4(uint32_t* to, const uint32_t* from, int count, uint32_t alpha) {
  const __m128i zero = _mm_setzero_si128(), a = _mm_set1_epi16(int16_t(alpha));
  int i = 0;
  for (; i + 4 <= count; i += 4) {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
    if (_mm_movemask_epi8(_mm_cmpeq_epi8(s, zero)) == 0xffff) continue;
    __m128i sLo = _mm_unpacklo_epi8(s, zero), sHi = _mm_unpackhi_epi8(s, zero);
    if (alpha != 255) sLo = times16(sLo, a), sHi = times16(sHi, a);
    over4(to + i, sLo, sHi);
  }
  return i;
}

int colorRow4(uint32_t* to, const uint8_t* mask, int count, uint32_t color) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i c = _mm_unpacklo_epi8(_mm_set1_epi32(int32_t(color)), zero);  // two pixels of it
  int i = 0;
  for (; i + 4 <= count; i += 4) {
    uint32_t m4 = 0;
    std::memcpy(&m4, mask + i, 4);
    if (m4 == 0) continue;
    // m0 m1 m2 m3, each in the four lanes of its pixel.
    __m128i m = _mm_unpacklo_epi8(_mm_cvtsi32_si128(int32_t(m4)), zero);
    m = _mm_unpacklo_epi16(m, m);
    over4(to + i, times16(c, _mm_unpacklo_epi32(m, m)), times16(c, _mm_unpackhi_epi32(m, m)));
  }
  return i;
}

// Eight pixels at a time. A 256-bit register works as two 128-bit halves:
// widened, the low half of eight pixels holds pixels 0, 1, 4 and 5, the high
// half 2, 3, 6 and 7.
[[gnu::target("avx2")]] inline __m256i times16x2(__m256i x, __m256i a) {
  const __m256i t = _mm256_add_epi16(_mm256_mullo_epi16(x, a), _mm256_set1_epi16(0x80));
  return _mm256_mulhi_epu16(t, _mm256_set1_epi16(0x101));
}

[[gnu::target("avx2")]] inline __m256i keep16x2(__m256i x) {
  const __m256i a = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(x, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
  return _mm256_xor_si256(a, _mm256_set1_epi16(0xff));
}

[[gnu::target("avx2")]] inline void over8(uint32_t* at, __m256i sLo, __m256i sHi) {
  const __m256i zero = _mm256_setzero_si256();
  auto* p = reinterpret_cast<__m256i*>(at);
  const __m256i d = _mm256_loadu_si256(p);
  const __m256i dLo = times16x2(_mm256_unpacklo_epi8(d, zero), keep16x2(sLo));
  const __m256i dHi = times16x2(_mm256_unpackhi_epi8(d, zero), keep16x2(sHi));
  _mm256_storeu_si256(p, _mm256_adds_epu8(_mm256_packus_epi16(sLo, sHi), _mm256_packus_epi16(dLo, dHi)));
}

[[gnu::target("avx2")]] int pictureRow8(uint32_t* to, const uint32_t* from, int count, uint32_t alpha) {
  const __m256i zero = _mm256_setzero_si256(), a = _mm256_set1_epi16(int16_t(alpha));
  int i = 0;
  for (; i + 8 <= count; i += 8) {
    const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + i));
    if (_mm256_testz_si256(s, s)) continue;
    __m256i sLo = _mm256_unpacklo_epi8(s, zero), sHi = _mm256_unpackhi_epi8(s, zero);
    if (alpha != 255) sLo = times16x2(sLo, a), sHi = times16x2(sHi, a);
    over8(to + i, sLo, sHi);
  }
  return i;
}

[[gnu::target("avx2")]] int colorRow8(uint32_t* to, const uint8_t* mask, int count, uint32_t color) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i c = _mm256_unpacklo_epi8(_mm256_set1_epi32(int32_t(color)), zero);
  // Each half picks its pixels' coverage bytes into their four lanes (-1
  // makes a lane's high byte 0).
  const __m256i pickLo = _mm256_setr_epi8(0, -1, 0, -1, 0, -1, 0, -1, 1, -1, 1, -1, 1, -1, 1, -1,  //
                                          4, -1, 4, -1, 4, -1, 4, -1, 5, -1, 5, -1, 5, -1, 5, -1);
  const __m256i pickHi = _mm256_setr_epi8(2, -1, 2, -1, 2, -1, 2, -1, 3, -1, 3, -1, 3, -1, 3, -1,  //
                                          6, -1, 6, -1, 6, -1, 6, -1, 7, -1, 7, -1, 7, -1, 7, -1);
  int i = 0;
  for (; i + 8 <= count; i += 8) {
    uint64_t m8 = 0;
    std::memcpy(&m8, mask + i, 8);
    if (m8 == 0) continue;
    const __m256i m = _mm256_set1_epi64x(int64_t(m8));
    over8(to + i, times16x2(c, _mm256_shuffle_epi8(m, pickLo)), times16x2(c, _mm256_shuffle_epi8(m, pickHi)));
  }
  return i;
}
#else
// Elsewhere every pixel goes one by one.
int pictureRow4(uint32_t*, const uint32_t*, int, uint32_t) { return 0; }
int pictureRow8(uint32_t*, const uint32_t*, int, uint32_t) { return 0; }
int colorRow4(uint32_t*, const uint8_t*, int, uint32_t) { return 0; }
int colorRow8(uint32_t*, const uint8_t*, int, uint32_t) { return 0; }
#endif

}  // namespace

void blendPictureRow(uint32_t* to, const uint32_t* from, int count, uint32_t alpha, Lanes lanes) {
  if (alpha == 0) return;
  inLanes(
      count, lanes, [&](int i) { return i + pictureRow8(to + i, from + i, count - i, alpha); },
      [&](int i) { return i + pictureRow4(to + i, from + i, count - i, alpha); },
      [&](int i) { blendPixel(to[i], from[i], alpha); });
}

void blendColorRow(uint32_t* to, const uint8_t* mask, int count, uint32_t color, Lanes lanes) {
  if (color == 0) return;
  inLanes(
      count, lanes, [&](int i) { return i + colorRow8(to + i, mask + i, count - i, color); },
      [&](int i) { return i + colorRow4(to + i, mask + i, count - i, color); },
      [&](int i) { blendPixel(to[i], color, mask[i]); });
}

}  // namespace gp::cairo
