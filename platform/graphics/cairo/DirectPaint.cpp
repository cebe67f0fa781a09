#include "platform/graphics/cairo/DirectPaint.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/graphics/cairo/BlendRows.h"
#include "platform/graphics/cairo/CairoSupport.h"
#include "platform/graphics/cairo/CornerCoverage.h"
#include "platform/graphics/cairo/HeldPixels.h"

namespace gp::cairo {

namespace {

bool isWhole(double v) { return std::isfinite(v) && v == std::floor(v) && std::fabs(v) < (1 << 24); }

// The caller's clip narrowed to each of `parts` (device pixels, under an
// identity transform) in turn, for `byCairo` to paint there. cairo_clip
// takes the current path, so the caller's is put back after.
template <class ByCairo>
void paintPartsByCairo(cairo_t* cr, const PixelBox* parts, int count, ByCairo&& byCairo) {
  cairo_path_t* path = nullptr;
  for (int i = 0; i < count; ++i) {
    const PixelBox& p = parts[i];
    if (p.isEmpty()) continue;
    if (!path) path = cairo_copy_path(cr);
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_rectangle(cr, p.x0, p.y0, p.x1 - p.x0, p.y1 - p.y0);
    cairo_clip(cr);
    byCairo(cr);
    cairo_restore(cr);
  }
  if (!path) return;
  cairo_new_path(cr);
  if (path->status == CAIRO_STATUS_SUCCESS && path->num_data > 0) cairo_append_path(cr, path);
  cairo_path_destroy(path);
}

// The target's pixels, where a paint of `source` there at whole pixels can
// be a plain blend: over, an ARGB32 image at one pixel a unit, an identity
// transform. `paint(to, stride, x0, y0, x1, y1)` is called for each box of
// the clip within the source's pixels [x, x + width) × [y, y + height), in
// the target's own pixels (a group's surface is offset), `dx`, `dy` taking
// device pixels there. Where an outline's clip (a rounded card) cuts
// through the source's pixels, the boxes are the whole pixels it holds, as
// `outlines` allows, and the parts around them (its corners) are painted
// by `covered(to, stride, x0, y0, x1, y1, dx, dy, coverage, part)` through
// the clip's coverage of `part` (device pixels, row by row), found from
// cairo (CornerCoverage.h), or where it cannot be, by `byCairo(cr)` as
// cairo would under the clip narrowed to each. Where `keptCorners()` gives
// what was found under the same clip before, the parts and their coverage
// are those. False, with nothing called, where the clip cuts between
// pixels, or is an outline that holds none of the source's rows or columns
// whole, or that `outlines` has declined or allowed only holding the source
// whole.
enum class UnderOutline { decline, whole, split };
template <class Paint, class ByCairo, class KeptCorners, class Covered>
bool paintInWholePixels(cairo_t* cr, int x, int y, int width, int height, UnderOutline outlines, Paint&& paint,
                        ByCairo&& byCairo, KeptCorners&& keptCorners, Covered&& covered) {
  if (cairo_get_operator(cr) != CAIRO_OPERATOR_OVER) return false;
  cairo_surface_t* target = cairo_get_group_target(cr);
  if (cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE ||
      cairo_image_surface_get_format(target) != CAIRO_FORMAT_ARGB32)
    return false;
  double scaleX = 1, scaleY = 1, offsetX = 0, offsetY = 0;
  cairo_surface_get_device_scale(target, &scaleX, &scaleY);
  cairo_surface_get_device_offset(target, &offsetX, &offsetY);
  if (scaleX != 1 || scaleY != 1 || !isWhole(offsetX) || !isWhole(offsetY)) return false;
  cairo_matrix_t m;
  cairo_get_matrix(cr, &m);
  if (m.xx != 1 || m.yx != 0 || m.xy != 0 || m.yy != 1 || m.x0 != 0 || m.y0 != 0) return false;
  cairo_rectangle_list_t* clip = cairo_copy_clip_rectangle_list(cr);
  bool whole = clip->status == CAIRO_STATUS_SUCCESS;
  for (int i = 0; whole && i < clip->num_rectangles; ++i) {
    const cairo_rectangle_t& r = clip->rectangles[i];
    whole = isWhole(r.x) && isWhole(r.y) && isWhole(r.width) && isWhole(r.height);
  }
  // Under an outline, the parts the outline holds whole, and those left to cairo.
  HeldPixels parts;
  bool outline = false;
  CornerCoverage* kept = nullptr;
  if (!whole && clip->status == CAIRO_STATUS_CLIP_NOT_REPRESENTABLE &&
      outlines != UnderOutline::decline) {
    // A clip by an outline (a part of a frame inside a rounded card): the
    // pixels the source may cover there. The clip is convex, so it holds
    // them all when it holds their corners (on its edge counts; the far
    // edges are looked at a shade in); else the rows and columns it holds
    // whole, and cairo paints the corners around them.
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    cairo_clip_extents(cr, &x0, &y0, &x1, &y1);
    x0 = std::max(std::floor(x0), double(x)), y0 = std::max(std::floor(y0), double(y));
    x1 = std::min(std::ceil(x1), double(x) + width), y1 = std::min(std::ceil(y1), double(y) + height);
    constexpr double kShade = 1.0 / 512;
    const PixelBox box{int(x0), int(y0), int(std::max(x0, x1)), int(std::max(y0, y1))};
    // The same clip and place as before: the same parts (the box follows
    // from the clip's extents and the source's place).
    kept = box.isEmpty() || outlines != UnderOutline::split ? nullptr : keptCorners();
    if (kept && kept->parted) {
      parts = kept->parts;
      outline = kept->split;
    } else if (box.isEmpty() ||
               (cairo_in_clip(cr, x0, y0) && cairo_in_clip(cr, x1 - kShade, y0) && cairo_in_clip(cr, x0, y1 - kShade) &&
                cairo_in_clip(cr, x1 - kShade, y1 - kShade))) {
      parts.held[0] = box;
    } else if (outlines == UnderOutline::split) {
      parts = heldPixels(cr, box);
      outline = true;
    }
    if (kept && !kept->parted) kept->parts = parts, kept->split = outline, kept->parted = true;
    whole = box.isEmpty() || parts.holdsAny();
  }
  if (!whole) {
    cairo_rectangle_list_destroy(clip);
    return false;
  }
  const bool listed = clip->status == CAIRO_STATUS_SUCCESS;
  const int count = listed ? clip->num_rectangles : 3;
  cairo_surface_flush(target);
  auto* to = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(target));
  const int stride = cairo_image_surface_get_stride(target) / 4;
  const int toWidth = cairo_image_surface_get_width(target), toHeight = cairo_image_surface_get_height(target);
  // Device pixels to the target's own: the offset a group's surface carries.
  const int dx = int(offsetX), dy = int(offsetY);
  bool painted = false;
  for (int i = 0; i < count; ++i) {
    PixelBox b;
    if (listed) {
      const cairo_rectangle_t& r = clip->rectangles[i];
      b = {int(r.x), int(r.y), int(r.x + r.width), int(r.y + r.height)};
    } else {
      b = parts.held[i];
    }
    const int x0 = std::max({b.x0 + dx, x + dx, 0}), y0 = std::max({b.y0 + dy, y + dy, 0});
    const int x1 = std::min({b.x1 + dx, x + dx + width, toWidth});
    const int y1 = std::min({b.y1 + dy, y + dy + height, toHeight});
    if (x1 <= x0 || y1 <= y0) continue;
    paint(to, stride, x0, y0, x1, y1, dx, dy);
    painted = true;
  }
  cairo_rectangle_list_destroy(clip);
  // The corners through the clip's coverage of them: kept from before, or
  // found now (and kept where the clip has a word).
  if (outline) {
    std::vector<uint8_t> found[4];
    const std::vector<uint8_t>* coverage = kept && kept->found ? kept->coverage : nullptr;
    if (!coverage) {
      if (painted) cairo_surface_mark_dirty(target);
      if (findCornerCoverage(cr, parts.rest, dx, dy, kept ? kept->coverage : found)) {
        coverage = kept ? kept->coverage : found;
        if (kept) kept->found = true;
      }
    }
    if (coverage) {
      for (int i = 0; i < 4; ++i) {
        const PixelBox& b = parts.rest[i];
        const int x0 = std::max({b.x0 + dx, x + dx, 0}), y0 = std::max({b.y0 + dy, y + dy, 0});
        const int x1 = std::min({b.x1 + dx, x + dx + width, toWidth});
        const int y1 = std::min({b.y1 + dy, y + dy + height, toHeight});
        if (x1 <= x0 || y1 <= y0) continue;
        covered(to, stride, x0, y0, x1, y1, dx, dy, coverage[i].data(), b);
        painted = true;
      }
      outline = false;
    }
  }
  if (painted) cairo_surface_mark_dirty(target);
  if (outline) paintPartsByCairo(cr, parts.rest, 4, byCairo);
  return true;
}

// cairo's 8-bit form of a colour channel, premultiplied: a 16-bit value
// rounded from the double, of which the pixel keeps the high byte.
uint32_t channel8(double v) { return uint32_t(std::clamp(v, 0.0, 1.0) * 65535.0 + 0.5) >> 8; }

// A mask's byte times the clip's coverage, as pixman rounds x·a / 255.
inline uint8_t timesCoverage(uint32_t m, uint32_t c) {
  const uint32_t t = m * c + 0x80;
  return uint8_t((t + (t >> 8)) >> 8);
}

}  // namespace

bool paintPictureAt(cairo_t* cr, cairo_surface_t* picture, int x, int y, double alpha) {
  if (cairo_surface_get_type(picture) != CAIRO_SURFACE_TYPE_IMAGE ||
      cairo_image_surface_get_format(picture) != CAIRO_FORMAT_ARGB32)
    return false;
  // Below cairo's least visible alpha nothing is painted; from its most, all.
  const uint32_t a = alpha >= 1 ? 255 : alpha <= 0 ? 0 : uint32_t(alpha * 65535 + 0.5) >> 8;
  cairo_surface_flush(picture);
  const auto* from = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(picture));
  const int fromStride = cairo_image_surface_get_stride(picture) / 4;
  // Through an outline cairo paints a picture at a lower alpha with the
  // alpha as its spans' opacity, each span's coverage times it rounded
  // down, or as a colour's byte, as the outline meets what it paints: a
  // faded picture there is cairo's (from cairo's least opaque alpha up it
  // paints with no opacity). And the pixels an outline cuts come out of
  // cairo's blends for pictures a shade apart as the clip is made (an
  // outline alone, or narrowed to a rectangle), so a picture is never split
  // around an outline's corners: it is painted here where the outline holds
  // it whole.
  const bool opaque = alpha >= double(0xff00) / 0xffff;
  return paintInWholePixels(cr, x, y, cairo_image_surface_get_width(picture), cairo_image_surface_get_height(picture),
                            opaque ? UnderOutline::whole : UnderOutline::decline,
                            [&](uint32_t* to, int stride, int x0, int y0, int x1, int y1, int dx, int dy) {
                              if (a == 0) return;
                              for (int row = y0; row < y1; ++row)
                                blendPictureRow(to + size_t(row) * size_t(stride) + size_t(x0),
                                                from + size_t(row - y - dy) * size_t(fromStride) + size_t(x0 - x - dx),
                                                x1 - x0, a);
                            },
                            [](cairo_t*) {},  // never split
                            [] { return static_cast<CornerCoverage*>(nullptr); },
                            [](uint32_t*, int, int, int, int, int, int, int, const uint8_t*, const PixelBox&) {});
}

namespace {

// A colour source as cairo keeps it (each channel restricted to 0…1),
// premultiplied in 8 bits.
uint32_t premultiplied8(double r, double g, double b, double a) {
  r = std::clamp(r, 0.0, 1.0), g = std::clamp(g, 0.0, 1.0), b = std::clamp(b, 0.0, 1.0), a = std::clamp(a, 0.0, 1.0);
  return channel8(a) << 24 | channel8(r * a) << 16 | channel8(g * a) << 8 | channel8(b * a);
}

bool isA8Image(cairo_surface_t* s) {
  return cairo_surface_get_type(s) == CAIRO_SURFACE_TYPE_IMAGE && cairo_image_surface_get_format(s) == CAIRO_FORMAT_A8;
}

// `color` through a row of the clip's coverage times the mask's: cairo's
// order, the mask times the coverage, rounded, then the colour through it.
void blendColorRowCovered(uint32_t* at, const uint8_t* m, const uint8_t* c, int count, uint32_t color) {
  uint8_t both[256];
  for (int u = 0; u < count; u += 256) {
    const int n = std::min(256, count - u);
    for (int k = 0; k < n; ++k) both[k] = timesCoverage(m[u + k], c[u + k]);
    blendColorRow(at + u, both, n, color);
  }
}

// An A8 mask placed on the device: its bytes, row stride and box.
struct PlacedMask {
  const uint8_t* bytes;
  int stride, x, y, width, height;
  explicit PlacedMask(cairo_surface_t* s, int atX, int atY)
      : bytes(cairo_image_surface_get_data(s)),
        stride(cairo_image_surface_get_stride(s)),
        x(atX),
        y(atY),
        width(cairo_image_surface_get_width(s)),
        height(cairo_image_surface_get_height(s)) {}
  // Row `row` of the target (its own pixels, `dx`, `dy` from the device),
  // columns [x0, x1): the mask's bytes there, narrowed to where it lies; none
  // on a row it misses.
  const uint8_t* at(int row, int& x0, int& x1, int dx, int dy) const {
    const int my = row - dy - y;
    if (my < 0 || my >= height) return nullptr;
    x0 = std::max(x0, x + dx), x1 = std::min(x1, x + dx + width);
    if (x1 <= x0) return nullptr;
    return bytes + size_t(my) * size_t(stride) + size_t(x0 - x - dx);
  }
};

}  // namespace

bool paintColorThroughMask(cairo_t* cr, cairo_surface_t* mask, int x, int y) {
  if (!isA8Image(mask)) return false;
  double r = 0, g = 0, b = 0, a = 0;
  if (cairo_pattern_get_rgba(cairo_get_source(cr), &r, &g, &b, &a) != CAIRO_STATUS_SUCCESS) return false;
  const uint32_t color = premultiplied8(r, g, b, a);
  cairo_surface_flush(mask);
  const uint8_t* from = cairo_image_surface_get_data(mask);
  const int fromStride = cairo_image_surface_get_stride(mask);
  return paintInWholePixels(cr, x, y, cairo_image_surface_get_width(mask), cairo_image_surface_get_height(mask),
                            UnderOutline::split,
                            [&](uint32_t* to, int stride, int x0, int y0, int x1, int y1, int dx, int dy) {
                              for (int row = y0; row < y1; ++row)
                                blendColorRow(to + size_t(row) * size_t(stride) + size_t(x0),
                                              from + size_t(row - y - dy) * size_t(fromStride) + size_t(x0 - x - dx),
                                              x1 - x0, color);
                            },
                            [&](cairo_t* c) { cairo_mask_surface(c, mask, x, y); },
                            [&] { return keptCorners(cr, mask, x, y); },
                            [&](uint32_t* to, int stride, int x0, int y0, int x1, int y1, int dx, int dy,
                                const uint8_t* coverage, const PixelBox& part) {
                              const int coverageStride = part.x1 - part.x0;
                              for (int row = y0; row < y1; ++row)
                                blendColorRowCovered(
                                    to + size_t(row) * size_t(stride) + size_t(x0),
                                    from + size_t(row - y - dy) * size_t(fromStride) + size_t(x0 - x - dx),
                                    coverage + size_t(row - dy - part.y0) * size_t(coverageStride) +
                                        size_t(x0 - dx - part.x0),
                                    x1 - x0, color);
                            });
}

bool paintColorsThroughMasks(cairo_t* cr, cairo_surface_t* glow, int gx, int gy, Color glowColor,
                             cairo_surface_t* line, int lx, int ly, Color lineColor) {
  if (!isA8Image(glow) || !isA8Image(line)) return false;
  cairo_surface_flush(glow);
  cairo_surface_flush(line);
  const PlacedMask g(glow, gx, gy), l(line, lx, ly);
  if (!g.bytes || !l.bytes || l.x < g.x || l.y < g.y || l.x + l.width > g.x + g.width ||
      l.y + l.height > g.y + g.height)
    return false;
  const uint32_t glow8 = premultiplied8(glowColor.r, glowColor.g, glowColor.b, glowColor.a);
  const uint32_t line8 = premultiplied8(lineColor.r, lineColor.g, lineColor.b, lineColor.a);
  // Each row's glow, then its line, while the row is in the cache: per pixel
  // the order the two paints give it.
  const auto rows = [&](uint32_t* to, int stride, int x0, int y0, int x1, int y1, int dx, int dy,
                        const auto& blend) {
    for (int row = y0; row < y1; ++row) {
      uint32_t* at = to + size_t(row) * size_t(stride);
      int gx0 = x0, gx1 = x1, lx0 = x0, lx1 = x1;
      if (const uint8_t* m = g.at(row, gx0, gx1, dx, dy)) blend(at, m, row, gx0, gx1, glow8);
      if (const uint8_t* m = l.at(row, lx0, lx1, dx, dy)) blend(at, m, row, lx0, lx1, line8);
    }
  };
  const bool painted = paintInWholePixels(
      cr, gx, gy, g.width, g.height, UnderOutline::split,
      [&](uint32_t* to, int stride, int x0, int y0, int x1, int y1, int dx, int dy) {
        rows(to, stride, x0, y0, x1, y1, dx, dy,
             [](uint32_t* at, const uint8_t* m, int, int from, int until, uint32_t color) {
               blendColorRow(at + from, m, until - from, color);
             });
      },
      [&](cairo_t* c) {
        setColor(c, glowColor);
        cairo_mask_surface(c, glow, gx, gy);
        setColor(c, lineColor);
        cairo_mask_surface(c, line, lx, ly);
      },
      [&] { return keptCorners(cr, glow, gx, gy); },
      [&](uint32_t* to, int stride, int x0, int y0, int x1, int y1, int dx, int dy, const uint8_t* coverage,
          const PixelBox& part) {
        const int coverageStride = part.x1 - part.x0;
        rows(to, stride, x0, y0, x1, y1, dx, dy,
             [&](uint32_t* at, const uint8_t* m, int row, int from, int until, uint32_t color) {
               blendColorRowCovered(at + from, m,
                                    coverage + size_t(row - dy - part.y0) * size_t(coverageStride) +
                                        size_t(from - dx - part.x0),
                                    until - from, color);
             });
      });
  if (painted) setColor(cr, lineColor);
  return painted;
}

}  // namespace gp::cairo
