/*
 * Measures how much of each pixel in four boxes a context's clip lets through, and keeps such
 * measurements with the mask they serve. keptCorners looks up or makes an entry in a short list
 * hung on the mask surface; a new entry is empty and the caller fills it. findCornerCoverage does
 * the measuring on the live target: it saves the pixels, clears them, lets cairo paint white, then
 * reads the alpha and restores. Neither function calls the other.
 */
#include "platform/graphics/cairo/CornerCoverage.h"

#include <algorithm>
#include <cstddef>
#include <memory>

#include "platform/graphics/cairo/ClipStamp.h"

namespace gp::cairo {

namespace {

// cairo tells user data keys apart by address, so the contents do not matter.
const cairo_user_data_key_t kCornersKey{};

// Entries are held by pointer so that their addresses survive the rotating and growing of the
// vector.
struct KeptCornerList {
  static constexpr size_t kMaxEntries = 8;
  std::vector<std::unique_ptr<CornerCoverage>> entries;  // the newest last
};

// cairo calls this when the mask is destroyed, so the list lives exactly as long as the mask holds
// it.
void dropCornerList(void* list) { delete static_cast<KeptCornerList*>(list); }

}  // namespace

// The list owns what is returned: the pointer holds until the entry is dropped for a newer one or
// the mask goes.
CornerCoverage* keptCorners(cairo_t* cr, cairo_surface_t* mask, int x, int y) {
  const uint64_t stamp = clipStamp(cr);
  if (stamp == 0) return nullptr;
  double e[4] = {};
  cairo_clip_extents(cr, &e[0], &e[1], &e[2], &e[3]);
  auto* list = static_cast<KeptCornerList*>(cairo_surface_get_user_data(mask, &kCornersKey));
  if (!list) {
    auto made = std::make_unique<KeptCornerList>();
    // Ownership passes to cairo only once the call has succeeded; on failure `made` still frees
    // the list.
    if (cairo_surface_set_user_data(mask, &kCornersKey, made.get(), dropCornerList) != CAIRO_STATUS_SUCCESS)
      return nullptr;
    list = made.release();
  }
  auto& entries = list->entries;
  for (size_t i = 0; i < entries.size(); ++i) {
    const CornerCoverage& c = *entries[i];
    // The extents are compared exactly, as clips by whole pixels change them but not the word.
    if (c.stamp == stamp && c.x == x && c.y == y && std::equal(e, e + 4, c.extents)) {
      // The newest last, so that the oldest goes first.
      std::rotate(entries.begin() + std::ptrdiff_t(i), entries.begin() + std::ptrdiff_t(i) + 1, entries.end());
      return entries.back().get();
    }
  }
  // A ninth entry pushes out the front one, the least recently asked for.
  if (entries.size() >= KeptCornerList::kMaxEntries) entries.erase(entries.begin());
  auto c = std::make_unique<CornerCoverage>();
  c->stamp = stamp, c->x = x, c->y = y;
  std::copy(e, e + 4, c->extents);
  entries.push_back(std::move(c));
  return entries.back().get();
}

bool findCornerCoverage(cairo_t* cr, const PixelBox (&rest)[4], int dx, int dy, std::vector<uint8_t> (&coverage)[4]) {
  cairo_surface_t* target = cairo_get_group_target(cr);
  if (cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE ||
      cairo_image_surface_get_format(target) != CAIRO_FORMAT_ARGB32)
    return false;
  const int width = cairo_image_surface_get_width(target), height = cairo_image_surface_get_height(target);
  // The parts' box, each part in the target.
  PixelBox all{};
  bool any = false;
  for (const PixelBox& p : rest) {
    if (p.isEmpty()) continue;
    // Checked for each part before any pixel is touched, so a refusal leaves the target unchanged.
    if (p.x0 + dx < 0 || p.y0 + dy < 0 || p.x1 + dx > width || p.y1 + dy > height) return false;
    all = any ? PixelBox{std::min(all.x0, p.x0), std::min(all.y0, p.y0), std::max(all.x1, p.x1), std::max(all.y1, p.y1)}
              : p;
    any = true;
  }
  // Sized ahead of the early return, so results of an earlier call are also cleared when all the
  // parts are empty.
  for (int i = 0; i < 4; ++i)
    coverage[i].assign(rest[i].isEmpty() ? 0 : size_t(rest[i].x1 - rest[i].x0) * size_t(rest[i].y1 - rest[i].y0), 0);
  if (!any) return true;
  // Full coverage in the parts, none between them: cairo's over leaves a
  // pixel it paints through none as it was, to the bit.
  cairo_surface_t* full = cairo_image_surface_create(CAIRO_FORMAT_A8, all.x1 - all.x0, all.y1 - all.y0);
  if (cairo_surface_status(full) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(full);
    return false;
  }
  cairo_surface_flush(full);
  uint8_t* fullData = cairo_image_surface_get_data(full);
  const int fullStride = cairo_image_surface_get_stride(full);
  std::fill_n(fullData, size_t(fullStride) * size_t(all.y1 - all.y0), 0);
  for (const PixelBox& p : rest)
    for (int v = p.y0; v < p.y1; ++v)
      std::fill_n(fullData + size_t(v - all.y0) * size_t(fullStride) + size_t(p.x0 - all.x0), p.x1 - p.x0, 0xff);
  cairo_surface_mark_dirty(full);
  // The parts' pixels set aside and cleared, so that what cairo leaves
  // there is the coverage alone.
  cairo_surface_flush(target);
  auto* to = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(target));
  const int stride = cairo_image_surface_get_stride(target) / 4;
  // Holds the parts' pixels in the order they are visited; the loop that restores them must walk
  // the same way. The parts must not overlap, or a shared pixel would be saved a second time
  // already cleared.
  std::vector<uint32_t> kept;
  for (const PixelBox& p : rest)
    for (int v = p.y0; v < p.y1; ++v) {
      uint32_t* row = to + size_t(v + dy) * size_t(stride) + size_t(p.x0 + dx);
      kept.insert(kept.end(), row, row + (p.x1 - p.x0));
      std::fill_n(row, p.x1 - p.x0, 0u);
    }
  cairo_surface_mark_dirty(target);
  cairo_save(cr);
  // The operator is not set here, and the reading relies on it being over: on a cleared pixel,
  // white through a full mask leaves the clip's coverage as alpha.
  cairo_set_source_rgba(cr, 1, 1, 1, 1);
  cairo_mask_surface(cr, full, all.x0, all.y0);
  cairo_restore(cr);
  cairo_surface_destroy(full);
  cairo_surface_flush(target);
  size_t at = 0;
  for (int i = 0; i < 4; ++i) {
    const PixelBox& p = rest[i];
    for (int v = p.y0; v < p.y1; ++v) {
      uint32_t* row = to + size_t(v + dy) * size_t(stride) + size_t(p.x0 + dx);
      uint8_t* out = coverage[i].data() + size_t(v - p.y0) * size_t(p.x1 - p.x0);
      // Alpha is the top byte: a half-covered pixel reads 0x80808080 and gives 128. It is read
      // before the saved pixel overwrites it.
      for (int u = 0; u < p.x1 - p.x0; ++u) out[u] = uint8_t(row[u] >> 24), row[u] = kept[at++];
    }
  }
  cairo_surface_mark_dirty(target);
  return true;
}

}  // namespace gp::cairo
