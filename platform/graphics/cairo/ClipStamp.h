#pragma once
// Private to the graphics floor: a word that names the context's clip, so
// that what was found under it (the coverage of a rounded card's corners
// over a glow) can be kept and used again in later frames while the clip is
// the same. cairo gives no way to read a clip's outline back, so the clips
// the renderer makes say what they are: each clip by a path folds the path,
// the transform it was made in and how it is filled into the word, and the
// site that undoes it with cairo_restore puts the word it found back.
// Clips by whole device pixels need not: they show in the clip's extents,
// which whoever keeps something alongside the word compares too. A context
// the renderer did not begin, or a clip made by a drawing's own code, has
// no word (0): nothing is kept under it.
#include <cairo.h>

#include <cstdint>

namespace gp::cairo {

// The word for the context's clip; 0 where it is not known.
uint64_t clipStamp(cairo_t* cr);
void setClipStamp(cairo_t* cr, uint64_t stamp);

// A context whose clip is whole device pixels, or none (a frame's part).
void beginClipStamp(cairo_t* cr);

// cairo_clip by the current path, the word changed to name the clip it
// leaves (still 0 where it was 0).
void clipStamped(cairo_t* cr);

// The word put back as it was when made: around a cairo_save … cairo_restore
// that clips within.
class KeepClipStamp {
 public:
  explicit KeepClipStamp(cairo_t* cr) : cr_(cr), stamp_(clipStamp(cr)) {}
  ~KeepClipStamp() { setClipStamp(cr_, stamp_); }
  KeepClipStamp(const KeepClipStamp&) = delete;
  KeepClipStamp& operator=(const KeepClipStamp&) = delete;

 private:
  cairo_t* cr_;
  uint64_t stamp_;
};

}  // namespace gp::cairo
