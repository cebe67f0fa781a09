#include "platform/graphics/cairo/DirectPaint.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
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

// One pixel of `from` over `to`, through a mask of `mask` (of 255).
inline void blendPixel(uint32_t& to, uint32_t s, uint32_t mask) {
  if (s == 0) return;
  if (mask != 255) s = times(s, mask);
  const uint32_t keep = 255 - (s >> 24);
  to = keep == 0 ? s : plus(s, times(to, keep));
}

#if defined(__SSE2__)
// The same for two pixels widened to 16-bit lanes, as pixman's SSE2 code
// works: x·a / 255 as ((x·a + 0x80) · 0x101) >> 16, which rounds alike.
inline __m128i times16(__m128i x, __m128i a) {
  const __m128i t = _mm_add_epi16(_mm_mullo_epi16(x, a), _mm_set1_epi16(0x80));
  return _mm_mulhi_epu16(t, _mm_set1_epi16(0x101));
}

inline __m128i alphas16(__m128i x) {
  return _mm_shufflehi_epi16(_mm_shufflelo_epi16(x, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
}

// Four pixels at a time; the rest one by one.
void blendRow(uint32_t* to, const uint32_t* from, int count, uint32_t mask) {
  const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi16(0xff), m = _mm_set1_epi16(int16_t(mask));
  int i = 0;
  for (; i + 4 <= count; i += 4) {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
    if (_mm_movemask_epi8(_mm_cmpeq_epi8(s, zero)) == 0xffff) continue;
    auto* at = reinterpret_cast<__m128i*>(to + i);
    const __m128i d = _mm_loadu_si128(at);
    __m128i sLo = _mm_unpacklo_epi8(s, zero), sHi = _mm_unpackhi_epi8(s, zero);
    if (mask != 255) sLo = times16(sLo, m), sHi = times16(sHi, m);
    const __m128i dLo = times16(_mm_unpacklo_epi8(d, zero), _mm_xor_si128(alphas16(sLo), full));
    const __m128i dHi = times16(_mm_unpackhi_epi8(d, zero), _mm_xor_si128(alphas16(sHi), full));
    _mm_storeu_si128(at, _mm_adds_epu8(_mm_packus_epi16(sLo, sHi), _mm_packus_epi16(dLo, dHi)));
  }
  for (; i < count; ++i) blendPixel(to[i], from[i], mask);
}
#else
void blendRow(uint32_t* to, const uint32_t* from, int count, uint32_t mask) {
  for (int i = 0; i < count; ++i) blendPixel(to[i], from[i], mask);
}
#endif

bool isWhole(double v) { return std::isfinite(v) && v == std::floor(v) && std::fabs(v) < (1 << 24); }

}  // namespace

bool paintPictureAt(cairo_t* cr, cairo_surface_t* picture, int x, int y, double alpha) {
  if (cairo_get_operator(cr) != CAIRO_OPERATOR_OVER) return false;
  cairo_surface_t* target = cairo_get_group_target(cr);
  if (cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE ||
      cairo_image_surface_get_format(target) != CAIRO_FORMAT_ARGB32 ||
      cairo_surface_get_type(picture) != CAIRO_SURFACE_TYPE_IMAGE ||
      cairo_image_surface_get_format(picture) != CAIRO_FORMAT_ARGB32)
    return false;
  double scaleX = 1, scaleY = 1, offsetX = 0, offsetY = 0;
  cairo_surface_get_device_scale(target, &scaleX, &scaleY);
  cairo_surface_get_device_offset(target, &offsetX, &offsetY);
  if (scaleX != 1 || scaleY != 1 || !isWhole(offsetX) || !isWhole(offsetY)) return false;
  cairo_matrix_t m;
  cairo_get_matrix(cr, &m);
  if (m.xx != 1 || m.yx != 0 || m.xy != 0 || m.yy != 1 || m.x0 != 0 || m.y0 != 0) return false;
  const int width = cairo_image_surface_get_width(picture), height = cairo_image_surface_get_height(picture);
  cairo_rectangle_list_t* clip = cairo_copy_clip_rectangle_list(cr);
  bool whole = clip->status == CAIRO_STATUS_SUCCESS;
  for (int i = 0; whole && i < clip->num_rectangles; ++i) {
    const cairo_rectangle_t& r = clip->rectangles[i];
    whole = isWhole(r.x) && isWhole(r.y) && isWhole(r.width) && isWhole(r.height);
  }
  cairo_rectangle_t inside{};
  if (!whole && clip->status == CAIRO_STATUS_CLIP_NOT_REPRESENTABLE) {
    // A clip by an outline (a part of a frame inside a rounded card): the
    // pixels the picture may cover there, when the outline holds all of
    // them. The clip is convex, so it holds them when it holds their
    // corners (on its edge counts; the far edges are looked at a shade in).
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    cairo_clip_extents(cr, &x0, &y0, &x1, &y1);
    x0 = std::max(std::floor(x0), double(x)), y0 = std::max(std::floor(y0), double(y));
    x1 = std::min(std::ceil(x1), double(x) + width), y1 = std::min(std::ceil(y1), double(y) + height);
    constexpr double kShade = 1.0 / 512;
    whole = x1 <= x0 || y1 <= y0 ||
            (cairo_in_clip(cr, x0, y0) && cairo_in_clip(cr, x1 - kShade, y0) && cairo_in_clip(cr, x0, y1 - kShade) &&
             cairo_in_clip(cr, x1 - kShade, y1 - kShade));
    inside = {x0, y0, std::max(0.0, x1 - x0), std::max(0.0, y1 - y0)};
  }
  if (!whole) {
    cairo_rectangle_list_destroy(clip);
    return false;
  }
  const bool listed = clip->status == CAIRO_STATUS_SUCCESS;
  const int count = listed ? clip->num_rectangles : 1;
  auto rectangle = [&](int i) -> const cairo_rectangle_t& { return listed ? clip->rectangles[i] : inside; };
  // Below cairo's least visible alpha nothing is painted; from its most, all.
  const uint32_t mask = alpha >= 1 ? 255 : alpha <= 0 ? 0 : uint32_t(alpha * 65535 + 0.5) >> 8;
  if (mask > 0) {
    cairo_surface_flush(target);
    cairo_surface_flush(picture);
    auto* to = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(target));
    const auto* from = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(picture));
    const int toStride = cairo_image_surface_get_stride(target) / 4, fromStride = cairo_image_surface_get_stride(picture) / 4;
    const int toWidth = cairo_image_surface_get_width(target), toHeight = cairo_image_surface_get_height(target);
    // Device pixels to the target's own: the offset a group's surface carries.
    const int dx = int(offsetX), dy = int(offsetY);
    bool painted = false;
    for (int i = 0; i < count; ++i) {
      const cairo_rectangle_t& r = rectangle(i);
      const int x0 = std::max({int(r.x) + dx, x + dx, 0}), y0 = std::max({int(r.y) + dy, y + dy, 0});
      const int x1 = std::min({int(r.x + r.width) + dx, x + dx + width, toWidth});
      const int y1 = std::min({int(r.y + r.height) + dy, y + dy + height, toHeight});
      for (int row = y0; row < y1 && x1 > x0; ++row)
        blendRow(to + size_t(row) * size_t(toStride) + size_t(x0),
                 from + size_t(row - y - dy) * size_t(fromStride) + size_t(x0 - x - dx), x1 - x0, mask);
      painted = painted || (x1 > x0 && y1 > y0);
    }
    if (painted) cairo_surface_mark_dirty(target);
  }
  cairo_rectangle_list_destroy(clip);
  return true;
}

}  // namespace gp::cairo
