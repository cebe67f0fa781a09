#include "platform/graphics/cairo/ClipStamp.h"

#include <cstring>
#include <initializer_list>

namespace gp::cairo {

namespace {

const cairo_user_data_key_t kClipStampKey{};

// A context the renderer began: its clip has no path yet.
constexpr uint64_t kNoPathClip = 0x9e3779b97f4a7c15ull;

// One more word into the running name (splitmix64's finish: every bit of
// the word moves every bit of the name).
uint64_t foldWord(uint64_t name, uint64_t word) {
  uint64_t z = name ^ (word + 0x9e3779b97f4a7c15ull + (name << 6) + (name >> 2));
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}

uint64_t foldDouble(uint64_t name, double v) {
  uint64_t bits = 0;
  std::memcpy(&bits, &v, sizeof bits);
  return foldWord(name, bits);
}

}  // namespace

uint64_t clipStamp(cairo_t* cr) {
  return reinterpret_cast<uintptr_t>(cairo_get_user_data(cr, &kClipStampKey));
}

void setClipStamp(cairo_t* cr, uint64_t stamp) {
  static_assert(sizeof(uintptr_t) >= sizeof(uint64_t), "the word is kept in the user data's pointer");
  cairo_set_user_data(cr, &kClipStampKey, reinterpret_cast<void*>(uintptr_t(stamp)), nullptr);
}

void beginClipStamp(cairo_t* cr) { setClipStamp(cr, kNoPathClip); }

void clipStamped(cairo_t* cr) {
  uint64_t stamp = clipStamp(cr);
  if (stamp != 0) {
    // What decides the clip's outline on the device: the path as given,
    // the transform that takes it there, the fill rule, and how finely
    // curves are cut and edges smoothed.
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    for (double v : {m.xx, m.yx, m.xy, m.yy, m.x0, m.y0, cairo_get_tolerance(cr)}) stamp = foldDouble(stamp, v);
    stamp = foldWord(stamp, uint64_t(cairo_get_fill_rule(cr)) << 8 | uint64_t(cairo_get_antialias(cr)));
    cairo_path_t* path = cairo_copy_path(cr);
    if (path->status != CAIRO_STATUS_SUCCESS) {
      stamp = 0;
    } else {
      for (int i = 0; i < path->num_data; i += path->data[i].header.length) {
        const cairo_path_data_t* d = &path->data[i];
        stamp = foldWord(stamp, uint64_t(d->header.type));
        for (int k = 1; k < d->header.length; ++k) stamp = foldDouble(foldDouble(stamp, d[k].point.x), d[k].point.y);
      }
      // 0 stays the unknown clip's.
      if (stamp == 0) stamp = 1;
    }
    cairo_path_destroy(path);
  }
  cairo_clip(cr);
  setClipStamp(cr, stamp);
}

}  // namespace gp::cairo
