#include "platform/graphics/cairo/CornerCoverage.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>

#include "platform/graphics/cairo/ClipStamp.h"

namespace gp::cairo {

namespace {

const cairo_user_data_key_t kCornersKey{};

struct KeptCornerList {
  static constexpr size_t kMaxEntries = 8;
  std::vector<std::unique_ptr<CornerCoverage>> entries;  // the newest last
};

void dropCornerList(void* list) { delete static_cast<KeptCornerList*>(list); }

}  // namespace

CornerCoverage* keptCorners(cairo_t* cr, cairo_surface_t* mask, int x, int y) {
  const uint64_t stamp = clipStamp(cr);
  if (stamp == 0) return nullptr;
  double e[4] = {};
  cairo_clip_extents(cr, &e[0], &e[1], &e[2], &e[3]);
  auto* list = static_cast<KeptCornerList*>(cairo_surface_get_user_data(mask, &kCornersKey));
  if (!list) {
    auto made = std::make_unique<KeptCornerList>();
    if (cairo_surface_set_user_data(mask, &kCornersKey, made.get(), dropCornerList) != CAIRO_STATUS_SUCCESS)
      return nullptr;
    list = made.release();
  }
  auto& entries = list->entries;
  for (size_t i = 0; i < entries.size(); ++i) {
    const CornerCoverage& c = *entries[i];
    if (c.stamp == stamp && c.x == x && c.y == y && std::equal(e, e + 4, c.extents)) {
      // The newest last, so that the oldest goes first.
      std::rotate(entries.begin() + std::ptrdiff_t(i), entries.begin() + std::ptrdiff_t(i) + 1, entries.end());
      return entries.back().get();
    }
  }
  if (entries.size() >= KeptCornerList::kMaxEntries) entries.erase(entries.begin());
  auto c = std::make_unique<CornerCoverage>();
  c->stamp = stamp, c->x = x, c->y = y;
  std::copy(e, e + 4, c->extents);
  entries.push_back(std::move(c));
  return entries.back().get();
}

bool findCornerCoverage(cairo_t* cr, CornerCoverage& c) {
  // The rest parts' box: coverage at a pixel does not depend on how much
  // around it is painted, only on the clip.
  PixelBox all{};
  bool any = false;
  for (const PixelBox& p : c.parts.rest) {
    if (p.isEmpty()) continue;
    all = any ? PixelBox{std::min(all.x0, p.x0), std::min(all.y0, p.y0), std::max(all.x1, p.x1),
                         std::max(all.y1, p.y1)}
              : p;
    any = true;
  }
  if (!any) {
    c.found = true;
    return true;
  }
  const int w = all.x1 - all.x0, h = all.y1 - all.y0;
  cairo_surface_t* full = cairo_image_surface_create(CAIRO_FORMAT_A8, w, h);
  if (cairo_surface_status(full) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(full);
    return false;
  }
  cairo_surface_flush(full);
  std::fill_n(cairo_image_surface_get_data(full), size_t(cairo_image_surface_get_stride(full)) * size_t(h), 0xff);
  cairo_surface_mark_dirty(full);
  // A group, not narrowed: a rectangle's edge crossing the outline moves
  // the outline's own edges there by a shade, and cairo's paints through
  // the card alone rasterize it whole.
  cairo_push_group_with_content(cr, CAIRO_CONTENT_COLOR_ALPHA);
  cairo_set_source_rgba(cr, 1, 1, 1, 1);
  cairo_mask_surface(cr, full, all.x0, all.y0);
  cairo_pattern_t* group = cairo_pop_group(cr);
  cairo_surface_destroy(full);
  cairo_surface_t* s = nullptr;
  bool ok = cairo_pattern_get_surface(group, &s) == CAIRO_STATUS_SUCCESS &&
            cairo_surface_get_type(s) == CAIRO_SURFACE_TYPE_IMAGE &&
            cairo_image_surface_get_format(s) == CAIRO_FORMAT_ARGB32;
  if (ok) {
    double ox = 0, oy = 0, sx = 1, sy = 1;
    cairo_surface_get_device_offset(s, &ox, &oy);
    cairo_surface_get_device_scale(s, &sx, &sy);
    ok = sx == 1 && sy == 1 && ox == std::floor(ox) && oy == std::floor(oy);
    if (ok) {
      cairo_surface_flush(s);
      const auto* px = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(s));
      const int stride = cairo_image_surface_get_stride(s) / 4;
      const int sw = cairo_image_surface_get_width(s), shh = cairo_image_surface_get_height(s);
      for (int i = 0; i < 4; ++i) {
        const PixelBox& p = c.parts.rest[i];
        std::vector<uint8_t>& out = c.coverage[i];
        out.assign(p.isEmpty() ? 0 : size_t(p.x1 - p.x0) * size_t(p.y1 - p.y0), 0);
        if (p.isEmpty()) continue;
        for (int v = p.y0; v < p.y1; ++v)
          for (int u = p.x0; u < p.x1; ++u) {
            const int su = u + int(ox), sv = v + int(oy);
            // Outside the group nothing was let through.
            if (su < 0 || sv < 0 || su >= sw || sv >= shh) continue;
            out[size_t(v - p.y0) * size_t(p.x1 - p.x0) + size_t(u - p.x0)] =
                uint8_t(px[size_t(sv) * size_t(stride) + size_t(su)] >> 24);
          }
      }
    }
  }
  cairo_pattern_destroy(group);
  c.found = ok;
  return ok;
}

}  // namespace gp::cairo
