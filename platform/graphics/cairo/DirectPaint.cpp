#include "platform/graphics/cairo/DirectPaint.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/graphics/cairo/BlendRows.h"

namespace gp::cairo {

namespace {

bool isWhole(double v) { return std::isfinite(v) && v == std::floor(v) && std::fabs(v) < (1 << 24); }

// The target's pixels, where a paint of `source` there at whole pixels can
// be a plain blend: over, an ARGB32 image at one pixel a unit, an identity
// transform. `paint(to, stride, x0, y0, x1, y1)` is called for each box of
// the clip within the source's pixels [x, x + width) × [y, y + height), in
// the target's own pixels (a group's surface is offset), `dx`, `dy` taking
// device pixels there. False, with nothing called, where the clip cuts
// through pixels.
template <class Paint>
bool paintInWholePixels(cairo_t* cr, int x, int y, int width, int height, Paint&& paint) {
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
  cairo_rectangle_t inside{};
  if (!whole && clip->status == CAIRO_STATUS_CLIP_NOT_REPRESENTABLE) {
    // A clip by an outline (a part of a frame inside a rounded card): the
    // pixels the source may cover there, when the outline holds all of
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
  cairo_surface_flush(target);
  auto* to = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(target));
  const int stride = cairo_image_surface_get_stride(target) / 4;
  const int toWidth = cairo_image_surface_get_width(target), toHeight = cairo_image_surface_get_height(target);
  // Device pixels to the target's own: the offset a group's surface carries.
  const int dx = int(offsetX), dy = int(offsetY);
  bool painted = false;
  for (int i = 0; i < count; ++i) {
    const cairo_rectangle_t& r = listed ? clip->rectangles[i] : inside;
    const int x0 = std::max({int(r.x) + dx, x + dx, 0}), y0 = std::max({int(r.y) + dy, y + dy, 0});
    const int x1 = std::min({int(r.x + r.width) + dx, x + dx + width, toWidth});
    const int y1 = std::min({int(r.y + r.height) + dy, y + dy + height, toHeight});
    if (x1 <= x0 || y1 <= y0) continue;
    paint(to, stride, x0, y0, x1, y1, dx, dy);
    painted = true;
  }
  if (painted) cairo_surface_mark_dirty(target);
  cairo_rectangle_list_destroy(clip);
  return true;
}

// cairo's 8-bit form of a colour channel, premultiplied: a 16-bit value
// rounded from the double, of which the pixel keeps the high byte.
uint32_t channel8(double v) { return uint32_t(std::clamp(v, 0.0, 1.0) * 65535.0 + 0.5) >> 8; }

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
  return paintInWholePixels(cr, x, y, cairo_image_surface_get_width(picture), cairo_image_surface_get_height(picture),
                            [&](uint32_t* to, int stride, int x0, int y0, int x1, int y1, int dx, int dy) {
                              if (a == 0) return;
                              for (int row = y0; row < y1; ++row)
                                blendPictureRow(to + size_t(row) * size_t(stride) + size_t(x0),
                                                from + size_t(row - y - dy) * size_t(fromStride) + size_t(x0 - x - dx),
                                                x1 - x0, a);
                            });
}

bool paintColorThroughMask(cairo_t* cr, cairo_surface_t* mask, int x, int y) {
  if (cairo_surface_get_type(mask) != CAIRO_SURFACE_TYPE_IMAGE || cairo_image_surface_get_format(mask) != CAIRO_FORMAT_A8)
    return false;
  double r = 0, g = 0, b = 0, a = 0;
  if (cairo_pattern_get_rgba(cairo_get_source(cr), &r, &g, &b, &a) != CAIRO_STATUS_SUCCESS) return false;
  a = std::clamp(a, 0.0, 1.0);
  const uint32_t color = channel8(a) << 24 | channel8(r * a) << 16 | channel8(g * a) << 8 | channel8(b * a);
  cairo_surface_flush(mask);
  const uint8_t* from = cairo_image_surface_get_data(mask);
  const int fromStride = cairo_image_surface_get_stride(mask);
  return paintInWholePixels(cr, x, y, cairo_image_surface_get_width(mask), cairo_image_surface_get_height(mask),
                            [&](uint32_t* to, int stride, int x0, int y0, int x1, int y1, int dx, int dy) {
                              for (int row = y0; row < y1; ++row)
                                blendColorRow(to + size_t(row) * size_t(stride) + size_t(x0),
                                              from + size_t(row - y - dy) * size_t(fromStride) + size_t(x0 - x - dx),
                                              x1 - x0, color);
                            });
}

}  // namespace gp::cairo
