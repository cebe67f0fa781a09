#include "platform/x11/AlphaShape.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace gp {

std::vector<PixelSpan> visibleSpans(const Image& image, uint8_t threshold) {
  return visibleSpans(image, threshold,
                      PixelSpan{0, 0, uint16_t(std::max(image.width(), 0)), uint16_t(std::max(image.height(), 0))});
}

std::vector<PixelSpan> visibleSpans(const Image& image, uint8_t threshold, PixelSpan area) {
  const int width = std::max(image.width(), 0), height = std::max(image.height(), 0);
  const int left = std::max<int>(area.x, 0), top = std::max<int>(area.y, 0);
  const int right = std::min(int(area.x) + int(area.width), width);
  const int bottom = std::min(int(area.y) + int(area.height), height);
  std::vector<uint8_t> shown(size_t(width) * size_t(height), 0);
  const uint8_t limit = std::max<uint8_t>(threshold, 1);
  for (int y = top; y < bottom && right > left; ++y) {
    const size_t row = size_t(y) * size_t(width) + size_t(left);
    (void)noteShownPixels(image.premultiplied() + row, shown.data() + row, size_t(right - left), limit);
  }
  return shownSpans(shown.data(), width, height, area);
}

std::vector<PixelSpan> shownSpans(const uint8_t* shown, int width, int height, PixelSpan area) {
  std::vector<PixelSpan> done, open, next;  // open: the runs of the row above, by x
  const int left = std::max<int>(area.x, 0), top = std::max<int>(area.y, 0);
  const int right = std::min(int(area.x) + int(area.width), width);
  const int bottom = std::min(int(area.y) + int(area.height), height);
  const uint8_t* above = nullptr;
  for (int y = top; y < bottom && right > left; ++y) {
    const uint8_t* line = shown + size_t(y) * size_t(width);
    if (above && std::memcmp(line + left, above + left, size_t(right - left)) == 0) {
      for (PixelSpan& o : open) ++o.height;
      above = line;
      continue;
    }
    next.clear();
    size_t k = 0;
    for (int x = left; x < right;) {
      const auto* on = static_cast<const uint8_t*>(std::memchr(line + x, 1, size_t(right - x)));
      if (!on) break;
      const int start = int(on - line);
      const auto* off = static_cast<const uint8_t*>(std::memchr(on, 0, size_t(right - start)));
      const int end = off ? int(off - line) : right;
      // The runs above that began further left end here; one that began at
      // the same place grows when it is as wide, else ends too.
      while (k < open.size() && open[k].x < start) done.push_back(open[k++]);
      if (k < open.size() && open[k].x == start && open[k].width == end - start) {
        next.push_back(open[k++]);
        ++next.back().height;
      } else {
        if (k < open.size() && open[k].x == start) done.push_back(open[k++]);
        next.push_back({int16_t(start), int16_t(y), uint16_t(end - start), 1});
      }
      x = end;
    }
    done.insert(done.end(), open.begin() + std::ptrdiff_t(k), open.end());
    std::swap(open, next);
    above = line;
  }
  done.insert(done.end(), open.begin(), open.end());
  std::sort(done.begin(), done.end(),
            [](const PixelSpan& a, const PixelSpan& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
  return done;
}

namespace {

#if defined(__SSE2__)
// The pixels' alpha, sixteen bytes.
inline __m128i alphaOf16(const uint32_t* pixels) {
  const auto alpha = [&](int i) {
    return _mm_srli_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels) + i), 24);
  };
  return _mm_packus_epi16(_mm_packs_epi32(alpha(0), alpha(1)), _mm_packs_epi32(alpha(2), alpha(3)));
}
// Sixteen pixels at a time: 1 in each byte whose pixel's alpha is at least
// `limit` (every byte of it the threshold), else 0.
inline __m128i shownOf16(const uint32_t* pixels, __m128i limit) {
  const __m128i a = alphaOf16(pixels);
  return _mm_and_si128(_mm_cmpeq_epi8(_mm_max_epu8(a, limit), a), _mm_set1_epi8(1));
}
inline __m128i load16(const uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
inline void store16(uint8_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
#endif

// One row of noteShownChange: marks in `came` and `went` (1 where so) the
// pixels that came to show and that stopped; whether any did. It runs over
// every pixel a translucent window's frame put, sixteen at a time where the
// processor can.
bool noteRowChange(const uint32_t* pixels, uint8_t* shown, uint8_t* came, uint8_t* went, size_t count,
                   uint32_t threshold) {
  size_t k = 0;
  uint8_t diff = 0;
#if defined(__SSE2__)
  const __m128i limit = _mm_set1_epi8(char(threshold));
  const __m128i one = _mm_set1_epi8(1);
  __m128i changes = _mm_setzero_si128();
  for (; k + 16 <= count; k += 16) {
    // A pixel a fade cut out counts as cut out.
    const __m128i on = shownOf16(pixels + k, limit), was = _mm_and_si128(_mm_cmpeq_epi8(load16(shown + k), one), one);
    const __m128i change = _mm_xor_si128(on, was);
    store16(came + k, _mm_and_si128(change, on));
    store16(went + k, _mm_and_si128(change, was));
    store16(shown + k, on);
    changes = _mm_or_si128(changes, change);
  }
  diff = _mm_movemask_epi8(_mm_cmpeq_epi8(changes, _mm_setzero_si128())) != 0xFFFF;
#endif
  for (; k < count; ++k) {
    const uint8_t on = (pixels[k] >> 24) >= threshold;
    const uint8_t was = shown[k] == 1;
    came[k] = uint8_t(on & (was ^ 1));
    went[k] = uint8_t(was & (on ^ 1));
    diff |= uint8_t(was ^ on);
    shown[k] = on;
  }
  return diff != 0;
}

// One row of a fade-only frame (noteShownChange's `fadesOnly`): a pixel
// that comes to show is added only when no fade cut it out before; one
// that stops showing is cut out and remembered as faded, unless it went
// clear (alpha 0).
bool noteRowFade(const uint32_t* pixels, uint8_t* shown, uint8_t* came, uint8_t* went, size_t count,
                 uint32_t threshold) {
  size_t k = 0;
  uint8_t diff = 0;
#if defined(__SSE2__)
  const __m128i limit = _mm_set1_epi8(char(threshold));
  const __m128i one = _mm_set1_epi8(1), faded = _mm_set1_epi8(char(kFadedOut)), zero = _mm_setzero_si128();
  __m128i changes = zero;
  for (; k + 16 <= count; k += 16) {
    const __m128i alpha = alphaOf16(pixels + k);
    const __m128i onMask = _mm_cmpeq_epi8(_mm_max_epu8(alpha, limit), alpha);
    const __m128i clearMask = _mm_cmpeq_epi8(alpha, zero);
    const __m128i state = load16(shown + k);
    const __m128i wasMask = _mm_cmpeq_epi8(state, one), fadedMask = _mm_cmpeq_epi8(state, faded);
    const __m128i cameMask = _mm_andnot_si128(_mm_or_si128(wasMask, fadedMask), onMask);
    const __m128i wentMask = _mm_andnot_si128(onMask, wasMask);
    const __m128i keepMask = _mm_or_si128(cameMask, _mm_and_si128(wasMask, onMask));
    const __m128i fadedNow = _mm_andnot_si128(_mm_or_si128(keepMask, clearMask), _mm_or_si128(wentMask, fadedMask));
    store16(came + k, _mm_and_si128(cameMask, one));
    store16(went + k, _mm_and_si128(wentMask, one));
    store16(shown + k, _mm_or_si128(_mm_and_si128(keepMask, one), _mm_and_si128(fadedNow, faded)));
    changes = _mm_or_si128(changes, _mm_or_si128(cameMask, wentMask));
  }
  diff = _mm_movemask_epi8(_mm_cmpeq_epi8(changes, zero)) != 0xFFFF;
#endif
  for (; k < count; ++k) {
    const uint32_t alpha = pixels[k] >> 24;
    const bool on = alpha >= threshold, was = shown[k] == 1, fadedBefore = shown[k] == kFadedOut;
    const bool comes = on && !was && !fadedBefore, goes = was && !on;
    came[k] = comes;
    went[k] = goes;
    diff |= uint8_t(comes || goes);
    const bool keep = comes || (was && on);
    shown[k] = keep ? 1 : (goes || fadedBefore) && alpha > 0 ? kFadedOut : 0;
  }
  return diff != 0;
}

}  // namespace

ShownChange noteShownChange(const uint32_t* pixels, uint8_t* shown, int width, int height, PixelSpan area,
                            uint8_t threshold, std::vector<uint8_t>& scratch, bool fadesOnly) {
  ShownChange change;
  const int left = std::max<int>(area.x, 0), top = std::max<int>(area.y, 0);
  const int right = std::min(int(area.x) + int(area.width), width);
  const int bottom = std::min(int(area.y) + int(area.height), height);
  if (right <= left || bottom <= top) return change;
  const int w = right - left;
  // A strip of rows at a time, so the working room stays small however
  // large the area; rectangles do not grow across strips, which costs a few
  // more of them and nothing else.
  const int stripRows = std::clamp(kShownChangeStripBytes / w, 1, bottom - top);
  const size_t cells = size_t(w) * size_t(stripRows);
  if (scratch.size() < 2 * cells) scratch.resize(2 * cells);
  uint8_t* came = scratch.data();
  uint8_t* went = came + cells;
  const uint32_t limit = std::max<uint8_t>(threshold, 1);
  const auto place = [](std::vector<PixelSpan>& into, const std::vector<PixelSpan>& spans, int dx, int dy) {
    for (PixelSpan s : spans) into.push_back({int16_t(s.x + dx), int16_t(s.y + dy), s.width, s.height});
  };
  for (int y0 = top; y0 < bottom; y0 += stripRows) {
    const int h = std::min(stripRows, bottom - y0);
    bool any = false;
    for (int y = 0; y < h; ++y) {
      const size_t at = size_t(y0 + y) * size_t(width) + size_t(left), row = size_t(y) * size_t(w);
      any = (fadesOnly ? noteRowFade : noteRowChange)(pixels + at, shown + at, came + row, went + row, size_t(w),
                                                      limit) ||
            any;
    }
    if (!any) continue;
    const PixelSpan strip{0, 0, uint16_t(w), uint16_t(h)};
    place(change.came, shownSpans(came, w, h, strip), left, y0);
    place(change.went, shownSpans(went, w, h, strip), left, y0);
  }
  return change;
}

bool noteShownPixels(const uint32_t* pixels, uint8_t* shown, size_t count, uint8_t threshold) {
  size_t k = 0;
  uint8_t diff = 0;
#if defined(__SSE2__)
  const __m128i limit = _mm_set1_epi8(char(threshold));
  __m128i changes = _mm_setzero_si128();
  for (; k + 16 <= count; k += 16) {
    const __m128i on = shownOf16(pixels + k, limit);
    changes = _mm_or_si128(changes, _mm_xor_si128(on, load16(shown + k)));
    store16(shown + k, on);
  }
  diff = _mm_movemask_epi8(_mm_cmpeq_epi8(changes, _mm_setzero_si128())) != 0xFFFF;
#endif
  for (; k < count; ++k) {
    const uint8_t on = (pixels[k] >> 24) >= threshold;
    diff |= uint8_t(shown[k] ^ on);
    shown[k] = on;
  }
  return diff != 0;
}

}  // namespace gp
