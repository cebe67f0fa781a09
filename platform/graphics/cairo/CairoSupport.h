#pragma once
// Private to the graphics floor: bridges between our value types and cairo.
#include <cairo.h>

#include <functional>
#include <vector>

#include "platform/graphics/AffineTransform.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/Painter.h"
#include "platform/graphics/Path.h"
#include "platform/graphics/StrokeStyle.h"

namespace gp {
class ShadowCache;
}

namespace gp::cairo {

void setColor(cairo_t* cr, Color c, double alphaFactor = 1);
// A cairo matrix as our transform: its xx, yx, xy, yy, x0, y0 are a, b, c, d, tx, ty.
inline AffineTransform affineOf(const cairo_matrix_t& m) { return AffineTransform(m.xx, m.yx, m.xy, m.yy, m.x0, m.y0); }
inline cairo_matrix_t matrixOf(const AffineTransform& t) { return {t.a, t.b, t.c, t.d, t.tx, t.ty}; }
// `t` put before the context's transform, as cairo_transform does. A layer's
// transforms are mostly none or a move, and cairo takes a move without
// inverting a matrix.
inline void transformBy(cairo_t* cr, const AffineTransform& t) {
  if (t.a == 1 && t.b == 0 && t.c == 0 && t.d == 1) {
    if (t.tx != 0 || t.ty != 0) cairo_translate(cr, t.tx, t.ty);
    return;
  }
  const cairo_matrix_t m = matrixOf(t);
  cairo_transform(cr, &m);
}
void appendPath(cairo_t* cr, const Path& path);
void applyStroke(cairo_t* cr, const StrokeStyle& style);
cairo_operator_t op(CompositeOp op);

// Puts the context's transform back as it was when it goes. A save of the
// whole state copies the clip (and, deep in a tree, takes a new state from
// the heap), which for a frame's small part is most of what drawing a layer
// costs; where only the transform changes, this is all that is needed.
class KeepTransform {
 public:
  explicit KeepTransform(cairo_t* cr) : cr_(cr) { cairo_get_matrix(cr_, &matrix_); }
  ~KeepTransform() { cairo_set_matrix(cr_, &matrix_); }
  KeepTransform(const KeepTransform&) = delete;
  KeepTransform& operator=(const KeepTransform&) = delete;

 private:
  cairo_t* cr_;
  cairo_matrix_t matrix_;
};

// A surface over the image's own pixels (no copy); the image must outlive it
// and must not be resized while it lives.
cairo_surface_t* wrap(const Image& image);

// Draws `image` scaled into `dest` in a y-down user space.
void drawImage(cairo_t* cr, const Image& image, const Rect& dest, double alpha);

// True when user space has y growing upwards on the target.
bool userSpaceIsYUp(cairo_t* cr);

// Gradient stops clipped to 0…1, interpolating the colours at the ends, so
// locations outside the range still place the visible colours correctly.
struct Stop {
  double offset;
  Color color;
};
std::vector<Stop> normalizedStops(const std::vector<Color>& colors, const std::vector<double>& locations);
void addStops(cairo_pattern_t* pattern, const std::vector<Stop>& stops, double alphaFactor = 1);

// Blurs an A8 surface in place with three box passes that approximate a
// Gaussian of the given deviation in pixels; other formats stay as they are.
void blurSurface(cairo_surface_t* surface, double sigma);

// A blurred coverage kept by its owner for one placement on the device: a
// still layer's shadow of all it draws (a caption's pill), drawn again in
// each damaged part of the frames of what moves beside it.
struct KeptCoverage {
  static constexpr int64_t kMaxPixels = int64_t(1) << 20;
  KeptCoverage() = default;
  ~KeptCoverage();
  KeptCoverage(const KeptCoverage&) = delete;
  KeptCoverage& operator=(const KeptCoverage&) = delete;
  cairo_matrix_t ctm{};
  int ox = 0, oy = 0;  // the device pixel of the mask's first
  cairo_surface_t* mask = nullptr;
};

// Paints what `paint` covers (drawn in the current user space) blurred in
// `color`; `userBounds` bounds that coverage. Clipped to the current clip.
// With `keep`, the blurred coverage is made whole once for the current
// transform and used again while it stays (what `paint` draws must not
// change meanwhile); beyond KeptCoverage::kMaxPixels it is not kept.
void drawBlurredCoverage(cairo_t* cr, const Rect& userBounds, double blur, Color color,
                         const std::function<void(cairo_t*)>& paint, KeptCoverage* keep = nullptr);

// A shadow of `path` (filled with `rule`) in user space: drawn blurred in
// `color` at `offset`, clipped to the current clip. With a cache, masks of
// shapes seen before are used again. `pathBounds`, when known, are the
// path's bounds (Path::bounds), which a long path takes a while to find.
void drawPathShadow(cairo_t* cr, const Path& path, FillRule rule, Color color, double blur, Point offset,
                    ShadowCache* cache = nullptr, const Rect* pathBounds = nullptr);

// The shadow of `path` stroked in `stroke`, the same way. The solid line's
// mask is what is blurred and kept; a dashed line shows it only near its
// dashes, so a dash phase that moves costs no new blur.
void drawStrokeShadow(cairo_t* cr, const Path& path, const StrokeStyle& stroke, Color color, double blur,
                      Point offset, ShadowCache* cache = nullptr);

// `path` stroked in `color` through the line's coverage, made once for its
// shape and place on the pixel grid and kept in `cache`: a still line that
// fades, or is drawn again in each damaged part of a frame, is not stroked
// anew each time. False, with nothing drawn, when the line cannot be kept
// (dashed, or its coverage larger than `maxPixels`): the caller strokes it.
bool drawKeptStroke(cairo_t* cr, const Path& path, const StrokeStyle& stroke, Color color, ShadowCache* cache,
                    int64_t maxPixels = int64_t(1) << 22);

// The glow of a solid line (drawStrokeShadow's, no offset) and then the line
// through its kept coverage (drawKeptStroke's), with the same pixels, in one
// pass over the rows they share: a ring's glowing line that only fades
// repaints both at every frame. False, with nothing drawn, where the two
// are not drawn that way (a dashed line, one too large to keep, a target
// or clip that takes no direct painting): the caller draws each.
// With `keep`, the two masks are kept there for the transform and blur
// they were found for, and used again while those stay, the cache passed
// by (a layer whose line and glow only fade, drawn in several parts a frame).
struct GlowingLineMasks {
  GlowingLineMasks() = default;
  ~GlowingLineMasks();
  GlowingLineMasks(const GlowingLineMasks&) = delete;
  GlowingLineMasks& operator=(const GlowingLineMasks&) = delete;
  cairo_matrix_t ctm{};
  double blur = 0;
  cairo_surface_t* glow = nullptr;  // each a reference of its own
  cairo_surface_t* line = nullptr;
  int gx = 0, gy = 0, lx = 0, ly = 0;  // the device pixels of their first
};
bool drawGlowingLine(cairo_t* cr, const Path& path, const StrokeStyle& stroke, Color glow, double blur, Color line,
                     ShadowCache* cache, GlowingLineMasks* keep = nullptr);

}  // namespace gp::cairo
