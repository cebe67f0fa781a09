// Soft shadows: a shape's coverage, blurred, painted in the shadow colour.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cmath>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "platform/graphics/cairo/BoxBlur.h"
#include "platform/graphics/cairo/CairoSupport.h"
#include "platform/graphics/cairo/CoverageMask.h"
#include "platform/graphics/cairo/DirectPaint.h"
#include "platform/graphics/cairo/ShadowCache.h"

namespace gp::cairo {

namespace {
// Blurs narrower than this leave a mask as it is.
constexpr double kLeastSigma = 0.3;
}  // namespace

void blurSurface(cairo_surface_t* surface, double sigma) {
  if (sigma < kLeastSigma || cairo_image_surface_get_format(surface) != CAIRO_FORMAT_A8) return;
  cairo_surface_flush(surface);
  int radii[3];
  boxRadii(sigma, radii);
  boxBlur(cairo_image_surface_get_data(surface), cairo_image_surface_get_width(surface),
          cairo_image_surface_get_height(surface), cairo_image_surface_get_stride(surface), radii);
  cairo_surface_mark_dirty(surface);
}

namespace {
// Where a mask is known to be clear: the middle of a ring's glow, which
// painting through the mask can skip.
const cairo_user_data_key_t kClearKey{};

void noteClear(cairo_surface_t* mask, const PixelBox& clear) {
  const int w = cairo_image_surface_get_width(mask), h = cairo_image_surface_get_height(mask);
  // A small hole saves less than the cut into bands costs.
  if (clear.isEmpty() || int64_t(clear.x1 - clear.x0) * (clear.y1 - clear.y0) < int64_t(w) * h / 4) return;
  auto* kept = new PixelBox(clear);
  if (cairo_surface_set_user_data(mask, &kClearKey, kept, [](void* p) { delete static_cast<PixelBox*>(p); }) !=
      CAIRO_STATUS_SUCCESS)
    delete kept;
}

const PixelBox* clearOf(cairo_surface_t* mask) {
  return static_cast<const PixelBox*>(cairo_surface_get_user_data(mask, &kClearKey));
}

// Bilinear enlargement of an A8 surface by an integer factor, to w × h,
// skipping what stays clear.
cairo_surface_t* upscale(cairo_surface_t* small, int f, int w, int h) {
  cairo_surface_flush(small);
  const uint8_t* src = cairo_image_surface_get_data(small);
  int sw = cairo_image_surface_get_width(small), sh = cairo_image_surface_get_height(small);
  int sstride = cairo_image_surface_get_stride(small);
  cairo_surface_t* big = cairo_image_surface_create(CAIRO_FORMAT_A8, w, h);
  uint8_t* dst = cairo_image_surface_get_data(big);
  if (!src || !dst) return big;
  // A new surface holds zeros, which is what the clear middle stays.
  const PixelBox hole = clearAfterUpscale(clearMiddle(src, sw, sh, sstride), f);
  upscaleMask(src, sw, sh, sstride, f, dst, w, h, cairo_image_surface_get_stride(big), hole);
  cairo_surface_mark_dirty(big);
  noteClear(big, hole);
  return big;
}
}  // namespace

namespace {

struct Region {
  int ox = 0, oy = 0, w = 0, h = 0;
  double sigma = 0;
  int factor = 1;
};

// The device pixels a blurred shape can touch, cut to the clip when asked.
std::optional<Region> regionFor(cairo_t* cr, const cairo_matrix_t& ctm, const Rect& userBounds, double blur,
                                bool toClip) {
  Region r;
  double unit = std::sqrt(std::abs(ctm.xx * ctm.yy - ctm.xy * ctm.yx));
  r.sigma = std::max(0.0, blur) / 2 * unit;
  double pad = std::ceil(3 * r.sigma) + 1;
  Rect dev = affineOf(ctm).applyToRect(userBounds);
  double x0 = dev.minX() - pad, y0 = dev.minY() - pad, x1 = dev.maxX() + pad, y1 = dev.maxY() + pad;
  if (toClip) {
    double cx1, cy1, cx2, cy2;
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_clip_extents(cr, &cx1, &cy1, &cx2, &cy2);
    cairo_restore(cr);
    x0 = std::max(x0, cx1 - pad), y0 = std::max(y0, cy1 - pad);
    x1 = std::min(x1, cx2 + pad), y1 = std::min(y1, cy2 + pad);
  }
  if (!(x1 > x0 && y1 > y0) || !std::isfinite(x0 + y0 + x1 + y1)) return std::nullopt;
  // Converting a coordinate beyond int's range would be undefined.
  constexpr double kFar = 1 << 30;
  if (std::max({std::fabs(x0), std::fabs(y0), std::fabs(x1), std::fabs(y1)}) > kFar) return std::nullopt;
  r.ox = static_cast<int>(std::floor(x0));
  r.oy = static_cast<int>(std::floor(y0));
  r.w = static_cast<int>(std::ceil(x1)) - r.ox;
  r.h = static_cast<int>(std::ceil(y1)) - r.oy;
  if (r.w <= 0 || r.h <= 0 || int64_t(r.w) * r.h > (int64_t(1) << 26)) return std::nullopt;
  // Wide blurs lose nothing visible at a lower resolution, and cost a
  // quarter (or a sixteenth) as much there.
  r.factor = r.sigma >= 12 ? 4 : r.sigma >= 4 ? 2 : 1;
  return r;
}

// The blurred coverage as a full-resolution A8 mask whose pixel (0, 0) is
// device pixel (ox, oy).
cairo_surface_t* makeMask(const cairo_matrix_t& ctm, const Region& r, const std::function<void(cairo_t*)>& paint) {
  int f = r.factor;
  cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, (r.w + f - 1) / f, (r.h + f - 1) / f);
  cairo_t* m = cairo_create(mask);
  cairo_scale(m, 1.0 / f, 1.0 / f);
  cairo_translate(m, -r.ox, -r.oy);
  cairo_transform(m, &ctm);
  paint(m);
  cairo_destroy(m);
  blurSurface(mask, r.sigma / f);
  if (f == 1) {
    cairo_surface_flush(mask);
    if (const uint8_t* data = cairo_image_surface_get_data(mask))
      noteClear(mask, clearMiddle(data, cairo_image_surface_get_width(mask), cairo_image_surface_get_height(mask),
                                  cairo_image_surface_get_stride(mask)));
    return mask;
  }
  cairo_surface_t* full = upscale(mask, f, r.w, r.h);
  cairo_surface_destroy(mask);
  return full;
}

// The colour through the mask: straight into the canvas where it can be
// (DirectPaint.h), else by cairo.
void maskSurface(cairo_t* cr, cairo_surface_t* mask, int ox, int oy) {
  if (!paintColorThroughMask(cr, mask, ox, oy)) cairo_mask_surface(cr, mask, ox, oy);
}

void composite(cairo_t* cr, cairo_surface_t* mask, int ox, int oy, Color color) {
  // An unscaled A8 mask under a solid colour is the compositor's fast path.
  // Only the transform is put back: the colour stays the source, as every
  // drawing sets its own, and a save would copy the clip.
  const KeepTransform kept(cr);
  cairo_identity_matrix(cr);
  const int w = cairo_image_surface_get_width(mask), h = cairo_image_surface_get_height(mask);
  // The clip in the mask's pixels: a frame's small part sees a corner of a
  // card's shadow, or none of it.
  double cx0 = 0, cy0 = 0, cx1 = 0, cy1 = 0;
  cairo_clip_extents(cr, &cx0, &cy0, &cx1, &cy1);
  const PixelBox clip{int(std::floor(cx0)) - ox, int(std::floor(cy0)) - oy, int(std::ceil(cx1)) - ox,
                      int(std::ceil(cy1)) - oy};
  const auto meets = [&](const PixelBox& b) {
    return !b.isEmpty() && b.x0 < clip.x1 && clip.x0 < b.x1 && b.y0 < clip.y1 && clip.y0 < b.y1;
  };
  const auto holds = [&](const PixelBox& b) {
    return b.x0 <= clip.x0 && clip.x1 <= b.x1 && b.y0 <= clip.y0 && clip.y1 <= b.y1;
  };
  if (!meets({0, 0, w, h})) return;
  setColor(cr, color);
  const PixelBox* clear = clearOf(mask);
  if (!clear) {
    maskSurface(cr, mask, ox, oy);
    return;
  }
  // Only the bands around the clear middle have anything to paint, each
  // under a clip of one box, which the compositor takes as it is; a band
  // the clip lies in wholly needs no clip of its own, and one it misses
  // nothing.
  const PixelBox bands[] = {{0, 0, w, clear->y0},
                            {0, clear->y1, w, h},
                            {0, clear->y0, clear->x0, clear->y1},
                            {clear->x1, clear->y0, w, clear->y1}};
  for (const PixelBox& band : bands) {
    if (!meets(band)) continue;
    if (holds(band)) {
      maskSurface(cr, mask, ox, oy);
      return;
    }
    cairo_save(cr);
    cairo_rectangle(cr, ox + band.x0, oy + band.y0, band.x1 - band.x0, band.y1 - band.y0);
    cairo_clip(cr);
    maskSurface(cr, mask, ox, oy);
    cairo_restore(cr);
  }
}

}  // namespace

KeptCoverage::~KeptCoverage() {
  if (mask) cairo_surface_destroy(mask);
}

void drawBlurredCoverage(cairo_t* cr, const Rect& userBounds, double blur, Color color,
                         const std::function<void(cairo_t*)>& paint, KeptCoverage* keep) {
  if (color.a <= 0 || userBounds.isEmpty()) return;
  cairo_matrix_t ctm;
  cairo_get_matrix(cr, &ctm);
  if (keep) {
    // The whole shadow, whatever the clip, so any part can use it.
    std::optional<Region> whole = regionFor(cr, ctm, userBounds, blur, false);
    if (whole && int64_t(whole->w) * whole->h <= KeptCoverage::kMaxPixels) {
      const bool same = keep->mask && keep->ctm.xx == ctm.xx && keep->ctm.yx == ctm.yx && keep->ctm.xy == ctm.xy &&
                        keep->ctm.yy == ctm.yy && keep->ctm.x0 == ctm.x0 && keep->ctm.y0 == ctm.y0 &&
                        keep->ox == whole->ox && keep->oy == whole->oy;
      if (!same) {
        if (keep->mask) cairo_surface_destroy(keep->mask);
        keep->mask = makeMask(ctm, *whole, paint);
        keep->ctm = ctm;
        keep->ox = whole->ox, keep->oy = whole->oy;
      }
      composite(cr, keep->mask, keep->ox, keep->oy, color);
      return;
    }
  }
  std::optional<Region> r = regionFor(cr, ctm, userBounds, blur, true);
  if (!r) return;
  cairo_surface_t* mask = makeMask(ctm, *r, paint);
  composite(cr, mask, r->ox, r->oy, color);
  cairo_surface_destroy(mask);
}

namespace {

// A blurred mask for a shape as placed on the pixel grid: from the cache
// when the same shape was blurred before, else made (and kept when there is
// a cache and the mask is not huge). `words` name what, besides the path's
// points, decides the coverage. The caller composites, then releases it.
struct ShapeMask {
  cairo_surface_t* surface = nullptr;
  Region region;
  bool owned = false;  // not in the cache: destroy after use
  void release() {
    if (owned && surface) cairo_surface_destroy(surface);
  }
};

std::optional<ShapeMask> shapeMask(cairo_t* cr, const Path& path, std::span<const int32_t> words, const Rect& bounds,
                                   double blur, Point offset, ShadowCache* cache,
                                   const std::function<void(cairo_t*)>& paint) {
  cairo_matrix_t ctm;
  cairo_get_matrix(cr, &ctm);
  // Cached masks cover the whole shadow, whatever the clip, so they can be
  // used again under another clip.
  std::optional<Region> r = regionFor(cr, ctm, bounds, blur, cache == nullptr);
  if (!r) return std::nullopt;
  if (!cache || int64_t(r->w) * r->h > (int64_t(1) << 22)) {
    if (cache) r = regionFor(cr, ctm, bounds, blur, true);
    if (!r) return std::nullopt;
    return ShapeMask{makeMask(ctm, *r, paint), *r, true};
  }
  // The key: the shape on the pixel grid relative to the mask's origin, in
  // 1/16 pixels, with the blur and the caller's words. The blur is named by
  // what makes it, its scale and its three boxes: a glow whose radius
  // animates finds the masks of the frames that blurred it the same way.
  ShadowCache::Key key;
  // One allocation for the whole key: an element is at most seven words.
  key.data.reserve(6 + words.size() + 7 * path.elements().size());
  int radii[3] = {0, 0, 0};
  if (r->sigma / r->factor >= kLeastSigma) boxRadii(r->sigma / r->factor, radii);
  key.data.insert(key.data.end(), {r->factor, radii[0], radii[1], radii[2], r->w, r->h});
  key.data.insert(key.data.end(), words.begin(), words.end());
  AffineTransform toMask = AffineTransform::translation(offset.x, offset.y)
                               .then(affineOf(ctm))
                               .then(AffineTransform::translation(-r->ox, -r->oy));
  for (const PathElement& e : path.elements()) {
    key.data.push_back(static_cast<int32_t>(e.kind));
    for (int i = 0; i < e.pointCount(); ++i) {
      Point q = toMask.apply(e.points[i]);
      key.data.push_back(static_cast<int32_t>(std::lround(q.x * 16)));
      key.data.push_back(static_cast<int32_t>(std::lround(q.y * 16)));
    }
  }
  cairo_surface_t* mask = cache->find(key);
  if (!mask) {
    mask = makeMask(ctm, *r, paint);
    cache->insert(std::move(key), mask);
  }
  return ShapeMask{mask, *r, false};
}

// What decides a line's coverage besides its points: its width on the
// device, caps, joins and miter limit; `kind` tells a glow from a line.
std::array<int32_t, 5> strokeWords(int32_t kind, const StrokeStyle& stroke, double unit) {
  return {kind, static_cast<int32_t>(std::lround(stroke.lineWidth * unit * 64)), static_cast<int32_t>(stroke.cap),
          static_cast<int32_t>(stroke.join), static_cast<int32_t>(std::lround(stroke.miterLimit * 64))};
}

// Steps of the fade at a dashed glow's ends.
constexpr int kEndSteps = 4;

double deviceUnit(cairo_t* cr) {
  cairo_matrix_t m;
  cairo_get_matrix(cr, &m);
  return std::sqrt(std::abs(m.xx * m.yy - m.xy * m.yx));
}

// How far a line's ink reaches past its path: half the line, a mitre's
// tip, and a pixel for soft edges.
double lineReach(const StrokeStyle& stroke) {
  const double join = stroke.join == LineJoin::Miter ? std::max(1.0, stroke.miterLimit) : 1.0;
  return stroke.lineWidth / 2 * join + 1;
}

// The blurred coverage of `path` stroked solid (its dashes left out) at
// `offset`: a line's glow.
std::optional<ShapeMask> solidLineGlow(cairo_t* cr, const Path& path, const StrokeStyle& stroke, double blur,
                                       Point offset, ShadowCache* cache) {
  StrokeStyle solid = stroke;
  solid.dashPattern.clear();
  solid.dashPhase = 0;
  auto paint = [&](cairo_t* m) {
    cairo_translate(m, offset.x, offset.y);
    appendPath(m, path);
    applyStroke(m, solid);
    cairo_set_source_rgba(m, 0, 0, 0, 1);
    cairo_stroke(m);
  };
  const double reach = lineReach(stroke);
  return shapeMask(cr, path, strokeWords(1, stroke, deviceUnit(cr)),
                   path.bounds().insetBy(-reach, -reach).offsetBy(offset.x, offset.y), blur, offset, cache, paint);
}

bool dashedLine(const StrokeStyle& stroke) {
  return std::any_of(stroke.dashPattern.begin(), stroke.dashPattern.end(), [](double d) { return d != 0; });
}

// The coverage of a solid line, kept in `cache`; `keeps` false where it
// cannot be (no cache, a broken or dashed path, a coverage larger than
// `maxPixels`), and none where nothing of it lands on the device.
std::optional<ShapeMask> keptLineCoverage(cairo_t* cr, const Path& path, const StrokeStyle& stroke,
                                          ShadowCache* cache, int64_t maxPixels, bool& keeps) {
  keeps = false;
  if (!cache || path.isEmpty() || !path.isFinite() || stroke.lineWidth <= 0 || dashedLine(stroke)) return std::nullopt;
  const double reach = lineReach(stroke);
  const Rect bounds = path.bounds().insetBy(-reach, -reach);
  // A line too large to keep is cut to the clip: stroking it costs less.
  cairo_matrix_t ctm;
  cairo_get_matrix(cr, &ctm);
  std::optional<Region> whole = regionFor(cr, ctm, bounds, 0, false);
  if (!whole || int64_t(whole->w) * whole->h > std::min(maxPixels, int64_t(1) << 22)) return std::nullopt;
  keeps = true;
  auto paint = [&](cairo_t* m) {
    appendPath(m, path);
    applyStroke(m, stroke);
    cairo_set_source_rgba(m, 0, 0, 0, 1);
    cairo_stroke(m);
  };
  return shapeMask(cr, path, strokeWords(2, stroke, deviceUnit(cr)), bounds, 0, {0, 0}, cache, paint);
}

}  // namespace

void drawPathShadow(cairo_t* cr, const Path& path, FillRule rule, Color color, double blur, Point offset,
                    ShadowCache* cache, const Rect* pathBounds) {
  if (path.isEmpty() || !path.isFinite() || color.a <= 0) return;
  auto paint = [&](cairo_t* m) {
    cairo_translate(m, offset.x, offset.y);
    appendPath(m, path);
    cairo_set_fill_rule(m, rule == FillRule::EvenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
    cairo_set_source_rgba(m, 0, 0, 0, 1);
    cairo_fill(m);
  };
  const std::array<int32_t, 2> words{0, static_cast<int32_t>(rule)};
  auto mask = shapeMask(cr, path, words, (pathBounds ? *pathBounds : path.bounds()).offsetBy(offset.x, offset.y),
                        blur, offset, cache, paint);
  if (!mask) return;
  composite(cr, mask->surface, mask->region.ox, mask->region.oy, color);
  mask->release();
}

void drawStrokeShadow(cairo_t* cr, const Path& path, const StrokeStyle& stroke, Color color, double blur,
                      Point offset, ShadowCache* cache) {
  if (path.isEmpty() || !path.isFinite() || color.a <= 0 || stroke.lineWidth <= 0) return;
  // The glow of the solid line, blurred once for its shape and size; a dashed
  // line's is cut to the dashes' neighbourhood below, so marching dashes
  // never blur again.
  auto mask = solidLineGlow(cr, path, stroke, blur, offset, cache);
  if (!mask) return;
  const bool dashed = std::any_of(stroke.dashPattern.begin(), stroke.dashPattern.end(), [](double d) { return d > 0; }) &&
                      std::all_of(stroke.dashPattern.begin(), stroke.dashPattern.end(), [](double d) { return d >= 0; });
  if (!dashed) {
    composite(cr, mask->surface, mask->region.ox, mask->region.oy, color);
    mask->release();
    return;
  }
  // Gaps up to two deviations of the blur wide are all but filled by the
  // glow: it is the solid line's, as bright as the dashes' share of it.
  const double sigma = std::max(0.0, blur) / 2;
  bool filled = stroke.dashPattern.size() % 2 == 0;
  double on = 0, period = 0;
  for (size_t i = 0; i < stroke.dashPattern.size(); ++i) {
    period += stroke.dashPattern[i];
    if (i % 2 == 0) on += stroke.dashPattern[i];
    else filled = filled && stroke.dashPattern[i] <= 2 * sigma;
  }
  if (filled) {
    composite(cr, mask->surface, mask->region.ox, mask->region.oy, color.withAlpha(color.a * on / period));
    mask->release();
    return;
  }
  // The dashes' neighbourhood fades along the line over four steps, from
  // a deviation inside each dash's end to three beyond it, as a blurred
  // dash's glow does; across the line it reaches as far as the glow.
  const Region& r = mask->region;
  cairo_surface_t* cut = cairo_image_surface_create(CAIRO_FORMAT_A8, r.w, r.h);
  cairo_t* c = cairo_create(cut);
  cairo_matrix_t ctm;
  cairo_get_matrix(cr, &ctm);
  cairo_translate(c, -r.ox, -r.oy);
  cairo_transform(c, &ctm);
  cairo_translate(c, offset.x, offset.y);
  appendPath(c, path);
  // Across the line: as far as the glow reaches, three deviations.
  cairo_set_line_width(c, stroke.lineWidth + 6 * sigma);
  cairo_set_line_cap(c, CAIRO_LINE_CAP_BUTT);
  cairo_set_line_join(c, CAIRO_LINE_JOIN_ROUND);
  cairo_set_operator(c, CAIRO_OPERATOR_ADD);
  cairo_set_source_rgba(c, 0, 0, 0, 1.0 / kEndSteps);
  std::vector<double> pattern = stroke.dashPattern;
  if (pattern.size() % 2) pattern.insert(pattern.end(), stroke.dashPattern.begin(), stroke.dashPattern.end());
  for (int k = 0; k < kEndSteps; ++k) {
    const double grow = -sigma + k * 4 * sigma / (kEndSteps - 1);
    std::vector<double> longer = pattern;
    bool gapless = true, dashless = true;
    for (size_t i = 0; i < longer.size(); i += 2) {
      longer[i] = std::max(0.0, pattern[i] + 2 * grow);
      longer[i + 1] = std::max(0.0, pattern[i + 1] - 2 * grow);
      gapless = gapless && longer[i + 1] <= 0;
      dashless = dashless && longer[i] <= 0;
    }
    if (dashless) continue;  // (a pattern of zeros would break the context)
    if (gapless) cairo_set_dash(c, nullptr, 0, 0);
    else cairo_set_dash(c, longer.data(), static_cast<int>(longer.size()), stroke.dashPhase + grow);
    cairo_stroke_preserve(c);
  }
  cairo_new_path(c);
  cairo_identity_matrix(c);
  cairo_set_operator(c, CAIRO_OPERATOR_IN);
  cairo_set_source_surface(c, mask->surface, 0, 0);
  cairo_paint(c);
  cairo_destroy(c);
  // The dashes' glow lies within the solid line's, clear where it is.
  if (const PixelBox* clear = clearOf(mask->surface)) noteClear(cut, *clear);
  composite(cr, cut, r.ox, r.oy, color);
  cairo_surface_destroy(cut);
  mask->release();
}

bool drawKeptStroke(cairo_t* cr, const Path& path, const StrokeStyle& stroke, Color color, ShadowCache* cache,
                    int64_t maxPixels) {
  if (!cache || path.isEmpty() || !path.isFinite() || stroke.lineWidth <= 0 || dashedLine(stroke)) return false;
  if (color.a <= 0) return true;
  bool keeps = false;
  auto mask = keptLineCoverage(cr, path, stroke, cache, maxPixels, keeps);
  if (!keeps) return false;
  if (!mask) return true;  // nothing of it lands on the device
  composite(cr, mask->surface, mask->region.ox, mask->region.oy, color);
  mask->release();
  return true;
}

GlowingLineMasks::~GlowingLineMasks() {
  if (glow) cairo_surface_destroy(glow);
  if (line) cairo_surface_destroy(line);
}

namespace {
bool sameMatrix(const cairo_matrix_t& a, const cairo_matrix_t& b) {
  return a.xx == b.xx && a.yx == b.yx && a.xy == b.xy && a.yy == b.yy && a.x0 == b.x0 && a.y0 == b.y0;
}

// The glow's and the line's masks painted as composite paints each: under
// no transform, and nothing where the clip misses the glow (the line lies
// within it).
void paintGlowAndLine(cairo_t* cr, cairo_surface_t* glowMask, int gx, int gy, Color glow, cairo_surface_t* lineMask,
                      int lx, int ly, Color line) {
  const KeepTransform kept(cr);
  cairo_identity_matrix(cr);
  double cx0 = 0, cy0 = 0, cx1 = 0, cy1 = 0;
  cairo_clip_extents(cr, &cx0, &cy0, &cx1, &cy1);
  const int gw = cairo_image_surface_get_width(glowMask), gh = cairo_image_surface_get_height(glowMask);
  const bool meets = gx < std::ceil(cx1) && std::floor(cx0) < gx + gw && gy < std::ceil(cy1) && std::floor(cy0) < gy + gh;
  if (meets && !paintColorsThroughMasks(cr, glowMask, gx, gy, glow, lineMask, lx, ly, line)) {
    composite(cr, glowMask, gx, gy, glow);
    composite(cr, lineMask, lx, ly, line);
  }
}
}  // namespace

bool drawGlowingLine(cairo_t* cr, const Path& path, const StrokeStyle& stroke, Color glow, double blur, Color line,
                     ShadowCache* cache, GlowingLineMasks* keep) {
  // Either one alone, or none, is drawn the usual way.
  if (glow.a <= 0 || line.a <= 0) return false;
  cairo_matrix_t ctm;
  cairo_get_matrix(cr, &ctm);
  if (keep && keep->glow && keep->blur == blur && sameMatrix(keep->ctm, ctm)) {
    paintGlowAndLine(cr, keep->glow, keep->gx, keep->gy, glow, keep->line, keep->lx, keep->ly, line);
    return true;
  }
  bool keeps = false;
  auto lineMask = keptLineCoverage(cr, path, stroke, cache, int64_t(1) << 22, keeps);
  if (!lineMask) return false;
  auto glowMask = solidLineGlow(cr, path, stroke, blur, {0, 0}, cache);
  if (!glowMask) {
    lineMask->release();
    return false;
  }
  paintGlowAndLine(cr, glowMask->surface, glowMask->region.ox, glowMask->region.oy, glow, lineMask->surface,
                   lineMask->region.ox, lineMask->region.oy, line);
  // Masks from the cache are kept; one made for this clip alone is not.
  if (keep && !glowMask->owned && !lineMask->owned) {
    if (keep->glow) cairo_surface_destroy(keep->glow);
    if (keep->line) cairo_surface_destroy(keep->line);
    keep->glow = cairo_surface_reference(glowMask->surface);
    keep->line = cairo_surface_reference(lineMask->surface);
    keep->ctm = ctm;
    keep->blur = blur;
    keep->gx = glowMask->region.ox, keep->gy = glowMask->region.oy;
    keep->lx = lineMask->region.ox, keep->ly = lineMask->region.oy;
  }
  glowMask->release();
  lineMask->release();
  return true;
}

}  // namespace gp::cairo
