#include "platform/graphics/cairo/KeptPicture.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/graphics/cairo/CairoSupport.h"
#include "platform/graphics/cairo/DirectPaint.h"
#include "platform/graphics/ShapeLayer.h"

namespace gp::render {

namespace {

bool sameMatrix(const cairo_matrix_t& a, const cairo_matrix_t& b) {
  return a.xx == b.xx && a.yx == b.yx && a.xy == b.xy && a.yy == b.yy && a.x0 == b.x0 && a.y0 == b.y0;
}

const ShapeProperties& shapeOf(const Layer& l) { return static_cast<const ShapeLayer&>(l); }

// Everything a leaf without text draws by, but its opacity and place: a
// shape's path, fill and line too.
bool sameLook(const Layer& a, const Layer& b) {
  if (a.kind() != b.kind()) return false;
  if (a.kind() == LayerKind::Shape && !(shapeOf(a) == shapeOf(b))) return false;
  return a.bounds == b.bounds && a.backgroundColor == b.backgroundColor && a.cornerRadius == b.cornerRadius &&
         a.cornerCurve == b.cornerCurve && a.maskedCorners == b.maskedCorners && a.masksToBounds == b.masksToBounds &&
         a.borderWidth == b.borderWidth && a.borderColor == b.borderColor && a.shadowColor == b.shadowColor &&
         a.shadowOpacity == b.shadowOpacity && a.shadowRadius == b.shadowRadius && a.shadowOffset == b.shadowOffset &&
         a.shadowPath == b.shadowPath && a.contents == b.contents && a.contentsGravity == b.contentsGravity &&
         a.contentsScale == b.contentsScale && a.geometryFlipped == b.geometryFlipped;
}

// Words of a double, to the bit.
void putDouble(std::vector<int32_t>& out, double v) {
  uint64_t bits = 0;
  std::memcpy(&bits, &v, sizeof bits);
  out.push_back(int32_t(uint32_t(bits)));
  out.push_back(int32_t(uint32_t(bits >> 32)));
}

void putColor(std::vector<int32_t>& out, const Color& c) {
  for (double v : {c.r, c.g, c.b, c.a}) putDouble(out, v);
}

// Marks a faded picture's key: a blurred mask's begins with the scale it is
// blurred at, one or more.
constexpr int32_t kFadedPictureWord = -1;
// And a looping layer's picture of its body alone.
constexpr int32_t kBodyPictureWord = -2;

void putPath(std::vector<int32_t>& out, const Path& path) {
  out.push_back(int32_t(path.elements().size()));
  for (const PathElement& e : path.elements()) {
    out.push_back(int32_t(e.kind));
    for (int i = 0; i < e.pointCount(); ++i) putDouble(out, e.points[i].x), putDouble(out, e.points[i].y);
  }
}

// What a shape layer draws by besides a plain layer's look.
void putShape(std::vector<int32_t>& out, const ShapeProperties& s) {
  putPath(out, s.path);
  putColor(out, s.fillColor);
  putColor(out, s.strokeColor);
  for (double v : {s.lineWidth, s.miterLimit, s.lineDashPhase, s.strokeStart, s.strokeEnd}) putDouble(out, v);
  out.insert(out.end(), {int32_t(s.fillRule), int32_t(s.lineCap), int32_t(s.lineJoin),
                         int32_t(s.lineDashPattern.size())});
  for (double v : s.lineDashPattern) putDouble(out, v);
}

// Everything sameLook compares, with the transform between pixels and the
// picture's box: what decides a faded picture's pixels.
ShadowCache::Key fadedKey(const Layer& l, const cairo_matrix_t& ctm, int x, int y, int width, int height,
                          int32_t word = kFadedPictureWord) {
  ShadowCache::Key key;
  const auto wordsOf = [](const Path& p) { return 7 * p.elements().size() * 2; };
  size_t pathWords = l.shadowPath ? wordsOf(*l.shadowPath) : 0;
  if (l.kind() == LayerKind::Shape) pathWords += wordsOf(shapeOf(l).path) + 40 + 2 * shapeOf(l).lineDashPattern.size();
  key.data.reserve(80 + pathWords);
  key.data.insert(key.data.end(), {word, int32_t(l.kind()), x, y, width, height});
  for (double v : {ctm.xx, ctm.yx, ctm.xy, ctm.yy, ctm.x0, ctm.y0}) putDouble(key.data, v);
  for (double v : {l.bounds.minX(), l.bounds.minY(), l.bounds.width(), l.bounds.height(), l.cornerRadius,
                   l.borderWidth, l.shadowOpacity, l.shadowRadius, l.shadowOffset.width, l.shadowOffset.height,
                   l.contentsScale})
    putDouble(key.data, v);
  putColor(key.data, l.backgroundColor);
  putColor(key.data, l.borderColor);
  putColor(key.data, l.shadowColor);
  key.data.insert(key.data.end(),
                  {int32_t(l.cornerCurve), int32_t(l.maskedCorners), int32_t(l.masksToBounds),
                   int32_t(l.contentsGravity), int32_t(l.geometryFlipped), int32_t(l.contents != nullptr)});
  // A contents image is never faded from a picture (fades()); its presence
  // is in the key all the same, so a key is whole in itself.
  if (l.shadowPath)
    putPath(key.data, *l.shadowPath);
  else
    key.data.push_back(-1);
  if (l.kind() == LayerKind::Shape) putShape(key.data, shapeOf(l));
  return key;
}

// The device's whole pixels the transform's origin lies in, and the
// transform left between them, rounded to `steps` of a pixel (none: as it
// is, which the subtraction keeps exact).
void splitAtPixels(cairo_matrix_t& ctm, int& ox, int& oy, int steps) {
  auto split = [steps](double& at, int& whole) {
    const double floor = std::floor(at);
    double part = steps > 0 ? std::round((at - floor) * steps) / steps : at - floor;
    whole = int(floor);
    if (part >= 1) part = 0, ++whole;
    at = part;
  };
  split(ctm.x0, ox);
  split(ctm.y0, oy);
}

}  // namespace

KeptPicture::~KeptPicture() { drop(); }

void KeptPicture::drop() {
  if (pattern_) cairo_pattern_destroy(pattern_);
  if (surface_) cairo_surface_destroy(surface_);
  pattern_ = nullptr;
  surface_ = nullptr;
  shared_ = false;
}

void KeptPicture::keep(cairo_surface_t* surface, bool shared) {
  drop();
  surface_ = surface;
  shared_ = shared;
}

bool KeptPicture::still(const Node& n) {
  return !n.live && n.model->animatedInSubtree() == 0 && !n.model->hasAnimations();
}

bool KeptPicture::worthKeeping(const Node& n) {
  // A line of text beside something that moves (a toast's title by its
  // tile's ring) is laid out glyph by glyph at each draw. Alone, it lands on
  // the canvas as it lands on a clear picture: painted from one, it is the
  // same to the bit.
  const Layer& l = *n.layer;
  return still(n) && l.kind() == LayerKind::Text && n.text && n.children.empty() && !n.mask && l.opacity >= 1 &&
         !castsShadow(l) && l.backgroundColor.a <= 0 && l.borderWidth <= 0 && !l.contents;
}

bool KeptPicture::fades(const Node& n) {
  // A shadow of a contents image or a border is blurred from what the clip
  // lets through: on a picture of its own it could differ at the edges.
  const Layer& l = *n.layer;
  const bool leafKind = l.kind() == LayerKind::Plain || l.kind() == LayerKind::Shape;
  return n.live && leafKind && l.opacity < 1 && drawsNoChildren(n) && !n.mask && !n.pruned && !l.contents &&
         l.borderWidth <= 0;
}

bool KeptPicture::place(const Node& n, const Rect& box, long maxPixels) {
  // Where the subtree may draw, in whole device pixels.
  double x0 = box.minX(), y0 = box.minY(), x1 = box.maxX(), y1 = box.maxY();
  double corners[4][2] = {{x0, y0}, {x1, y0}, {x0, y1}, {x1, y1}};
  double left = INFINITY, top = INFINITY, right = -INFINITY, bottom = -INFINITY;
  for (auto& c : corners) {
    cairo_matrix_transform_point(&ctm_, &c[0], &c[1]);
    left = std::min(left, c[0]), top = std::min(top, c[1]);
    right = std::max(right, c[0]), bottom = std::max(bottom, c[1]);
  }
  if (!std::isfinite(left + top + right + bottom) || std::max({std::fabs(left), std::fabs(top), std::fabs(right),
                                                               std::fabs(bottom)}) > (1 << 24))
    return false;
  x_ = int(std::floor(left)), y_ = int(std::floor(top));
  width_ = int(std::ceil(right)) - x_, height_ = int(std::ceil(bottom)) - y_;
  layer_ = n.layer.get();
  return width_ > 0 && height_ > 0 && long(width_) * height_ <= maxPixels;
}

bool KeptPicture::samePlace(const KeptPicture& o) const {
  return sameMatrix(ctm_, o.ctm_) && x_ == o.x_ && y_ == o.y_ && width_ == o.width_ && height_ == o.height_;
}

bool KeptPicture::make(const std::function<void(cairo_t*)>& draw, bool asGroup) {
  cairo_surface_t* surface = surface_;
  if (surface && !shared_ && cairo_image_surface_get_width(surface) == width_ &&
      cairo_image_surface_get_height(surface) == height_) {
    // A picture of the same size is cleared and drawn again: a layer whose
    // look animates takes nothing from the heap at each frame.
    cairo_surface_flush(surface);
    std::memset(cairo_image_surface_get_data(surface), 0,
                size_t(cairo_image_surface_get_stride(surface)) * size_t(height_));
    cairo_surface_mark_dirty(surface);
  } else {
    drop();
    surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width_, height_);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
      cairo_surface_destroy(surface);
      return false;
    }
  }
  // A group lies on its own surface, offset to where it lands: drawn the
  // same way, the picture holds the group's pixels to the bit.
  if (asGroup) cairo_surface_set_device_offset(surface, -x_, -y_);
  cairo_t* pc = cairo_create(surface);
  if (!asGroup) cairo_translate(pc, -x_, -y_);
  cairo_transform(pc, &ctm_);
  draw(pc);
  cairo_destroy(pc);
  cairo_surface_flush(surface);
  if (asGroup) cairo_surface_set_device_offset(surface, 0, 0);
  if (surface != surface_) keep(surface, false);
  return true;
}

void KeptPicture::paintAt(cairo_t* cr, int ox, int oy, double alpha) {
  // The picture stays the source: every drawing sets its own.
  const cairo::KeepTransform transform(cr);
  cairo_identity_matrix(cr);
  if (cairo::paintPictureAt(cr, surface_, ox + x_, oy + y_, alpha)) return;
  // One pattern for as long as the picture is kept: none from the heap at each paint.
  if (!pattern_) pattern_ = cairo_pattern_create_for_surface(surface_);
  cairo_matrix_t at;
  cairo_matrix_init_translate(&at, -(ox + x_), -(oy + y_));
  cairo_pattern_set_matrix(pattern_, &at);
  cairo_set_source(cr, pattern_);
  if (alpha >= 1)
    cairo_paint(cr);
  else
    cairo_paint_with_alpha(cr, alpha);
}

bool KeptPicture::paint(cairo_t* cr, const Node& n, const std::function<void(cairo_t*)>& draw) {
  if (!worthKeeping(n)) {
    // A faded or looping picture is the group painting's to keep or drop.
    if (n.kept && !n.kept->look_) n.kept.reset();
    return false;
  }
  KeptPicture here;
  cairo_get_matrix(cr, &here.ctm_);
  if (!here.place(n, n.extents, kMaxPixels)) return false;
  KeptPicture* kept = n.kept.get();
  if (!kept || kept->layer_ != n.layer.get() || kept->look_ || !kept->samePlace(here)) {
    // Seen here the first time: drawn as it is, and noted.
    if (!kept) {
      n.kept = std::make_shared<KeptPicture>();
      kept = n.kept.get();
    }
    kept->drop();
    kept->look_.reset();
    kept->ctm_ = here.ctm_;
    kept->layer_ = here.layer_;
    kept->x_ = here.x_, kept->y_ = here.y_, kept->width_ = here.width_, kept->height_ = here.height_;
    return false;
  }
  if (!kept->surface_ && !kept->make(draw, false)) return false;
  kept->paintAt(cr, 0, 0, 1);
  return true;
}

bool KeptPicture::loops(const Node& n, bool holderLoops) {
  // As fades() asks, but for a layer opaque as a whole; its own animations
  // must be all there is to move in it, or the still one's holder's.
  const Layer& l = *n.layer;
  const bool leafKind = l.kind() == LayerKind::Plain || l.kind() == LayerKind::Shape;
  if (!leafKind || l.opacity < 1 || !drawsNoChildren(n) || n.mask || n.pruned || l.contents ||
      l.borderWidth > 0)
    return false;
  // What it fills is worth a picture; a bare line (a sonar ring) keeps its
  // coverage for each tick already, a quarter of the bytes.
  const bool fills = l.backgroundColor.a > 0 || (l.kind() == LayerKind::Shape && shapeOf(l).fillColor.a > 0);
  if (!fills) return false;
  if (still(n)) return holderLoops;
  return n.model->animatedInSubtree() == 1 && loopsOnTicks(*n.model);
}

void KeptPicture::letGoOfLook(const Node& n) {
  if (n.kept && n.kept->look_) n.kept.reset();
}

bool KeptPicture::paintFaded(cairo_t* cr, const Node& n, const std::function<void(cairo_t*)>& drawGroup,
                             ShadowCache* pictures) {
  if (!fades(n)) return false;
  KeptPicture here;
  cairo_get_matrix(cr, &here.ctm_);
  int ox = 0, oy = 0;
  splitAtPixels(here.ctm_, ox, oy, kFadedSteps);
  if (!here.place(n, n.extents, kMaxFadedPixels)) return false;
  return paintPicture(cr, n, here, ox, oy, drawGroup, pictures, false, std::min(1.0, n.layer->opacity));
}

bool KeptPicture::paintLooping(cairo_t* cr, const Node& n, const std::function<void(cairo_t*)>& drawShadow,
                               const std::function<void(cairo_t*)>& drawBody, ShadowCache* pictures) {
  // Without the cache no later pass would find the picture: a drawing of
  // the node's coverage for a shadow draws it as it is, in every part.
  if (!pictures) return false;
  KeptPicture here;
  cairo_get_matrix(cr, &here.ctm_);
  int ox = 0, oy = 0;
  splitAtPixels(here.ctm_, ox, oy, 0);
  if (!here.place(n, ownContentExtents(n), kMaxLoopingPixels)) return false;
  if (castsShadow(*n.layer)) drawShadow(cr);
  // Should no picture be made (the heap refused it), the body is drawn as
  // it is: its shadow is there already.
  if (!paintPicture(cr, n, here, ox, oy, drawBody, pictures, true, 1)) drawBody(cr);
  return true;
}

bool KeptPicture::paintPicture(cairo_t* cr, const Node& n, const KeptPicture& here, int ox, int oy,
                               const std::function<void(cairo_t*)>& drawGroup, ShadowCache* pictures, bool bodyOnly,
                               double alpha) {
  KeptPicture* kept = n.kept.get();
  const bool mine = kept && kept->look_ && kept->layer_ == n.model.get() && kept->bodyOnly_ == bodyOnly;
  const bool sameLookHere = mine && (kept->look_ == n.layer || sameLook(*kept->look_, *n.layer));
  if (!(sameLookHere && kept->surface_ && kept->samePlace(here))) {
    if (!kept) {
      n.kept = std::make_shared<KeptPicture>();
      kept = n.kept.get();
    }
    // Every look goes by the cache, one that changes at each frame too:
    // dots pulsing in step (every group's) paint from the picture the first
    // of them drew, a loop's next pass from the pictures of this one, and
    // what no frame comes back to goes at the cache's next round.
    const bool sharedLook = pictures != nullptr;
    kept->ctm_ = here.ctm_;
    kept->layer_ = n.model.get();
    kept->look_ = n.layer;
    kept->bodyOnly_ = bodyOnly;
    kept->x_ = here.x_, kept->y_ = here.y_, kept->width_ = here.width_, kept->height_ = here.height_;
    ShadowCache::Key key;
    if (sharedLook) {
      key = fadedKey(*n.layer, here.ctm_, here.x_, here.y_, here.width_, here.height_,
                     bodyOnly ? kBodyPictureWord : kFadedPictureWord);
      if (cairo_surface_t* found = pictures->find(key)) {
        kept->keep(cairo_surface_reference(found), true);
        kept->paintAt(cr, ox, oy, alpha);
        return true;
      }
      kept->drop();  // the cache's picture, if it held one, stays as it is
    }
    if (!kept->make(drawGroup, true)) {
      kept->drop();
      kept->look_.reset();
      return false;
    }
    if (sharedLook) {
      pictures->insert(std::move(key), cairo_surface_reference(kept->surface_));
      kept->shared_ = true;
    }
  }
  kept->paintAt(cr, ox, oy, alpha);
  return true;
}

}  // namespace gp::render
