#include "platform/graphics/Renderer.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/ShapeLayer.h"
#include "platform/graphics/cairo/CairoSupport.h"
#include "platform/graphics/cairo/RenderTree.h"
#include "platform/graphics/cairo/ShadowCache.h"

namespace gp {

namespace render {

namespace {
bool visible(const Layer& l) { return !l.hidden && l.opacity > 0; }

// How far a shadow reaches beyond its shape.
double shadowReach(const Layer& l) { return 1.5 * std::max(0.0, l.shadowRadius) + 1; }

bool castsShadow(const Layer& l) {
  return l.shadowOpacity > 0 && l.shadowColor.a > 0 && !l.masksToBounds;
}

// A shape layer that draws a stroke and nothing else (no fill, sublayers,
// background, border, contents or mask): its shadow is the stroke's own.
const ShapeLayer* bareStroke(const Node& n) {
  const Layer& l = *n.layer;
  if (l.kind() != LayerKind::Shape || !n.children.empty() || n.mask || l.contents || l.backgroundColor.a > 0 ||
      l.borderWidth > 0)
    return nullptr;
  const auto& s = static_cast<const ShapeLayer&>(l);
  if (s.fillColor.a > 0 || s.strokeColor.a <= 0 || s.lineWidth <= 0) return nullptr;
  return &s;
}

// A bare stroke that glows in its own colour fades by its colours instead of
// through a group as large as the glow: the glow under the stroke then shows
// a little through a half-faded stroke, in the same colour.
void fadeGlowByColour(Node& n) {
  Layer& l = *n.layer;
  if (l.opacity >= 1 || l.opacity <= 0) return;
  const ShapeLayer* bare = bareStroke(n);
  if (!bare || (castsShadow(l) && l.shadowColor.withAlpha(1) != bare->strokeColor.withAlpha(1))) return;
  // A bare stroke's shadow takes the stroke's alpha too, so both fade.
  static_cast<ShapeLayer&>(l).strokeColor.a *= l.opacity;
  l.opacity = 1;
}
}  // namespace

Node build(const Layer& model, double t, const FontCatalog& fonts) {
  Node n;
  n.layer = model.presentationCopy(t);
  const Layer& l = *n.layer;
  if (l.kind() == LayerKind::Text) {
    const auto& tl = static_cast<const TextLayer&>(l);
    TextLayoutOptions o;
    if (l.bounds.width() > 0) o.width = l.bounds.width();
    if (l.bounds.height() > 0) o.height = l.bounds.height();
    n.text.emplace(tl.resolvedText(), o, fonts);
  }
  for (const auto& sub : model.sublayers()) n.children.push_back(build(*sub, t, fonts));
  // Later siblings draw above; a higher z position lifts a layer above both.
  std::stable_sort(n.children.begin(), n.children.end(),
                   [](const Node& a, const Node& b) { return a.layer->zPosition < b.layer->zPosition; });
  if (model.mask()) n.mask = std::make_unique<Node>(build(*model.mask(), t, fonts));
  fadeGlowByColour(n);

  Rect content = l.bounds.standardized().united(ownContentExtents(n));
  Rect below;
  AffineTransform toLocal = l.sublayerTransform();
  for (const Node& c : n.children) {
    if (!visible(*c.layer)) continue;
    below = below.united(c.layer->transformToSuperlayer().then(toLocal).applyToRect(c.extents));
  }
  if (l.masksToBounds) below = below.intersection(l.bounds.standardized());
  Rect all = content.united(below);
  if (castsShadow(l)) {
    Rect shape = l.shadowPath && l.shadowPath->isFinite() ? l.shadowPath->bounds() : all;
    double r = shadowReach(l);
    all = all.united(shape.offsetBy(l.shadowOffset.width, l.shadowOffset.height).insetBy(-r, -r));
  }
  if (n.mask) all = all.intersection(n.mask->layer->transformToSuperlayer().applyToRect(n.mask->extents));
  n.extents = all;
  return n;
}

namespace {

void clipToLocalRect(cairo_t* cr, const Rect& r) {
  cairo_new_path(cr);
  cairo_rectangle(cr, r.minX(), r.minY(), r.width(), r.height());
  cairo_clip(cr);
}

// Everything of the layer but its shadow, in local space.
void drawBody(cairo_t* cr, const Node& n, ShadowCache* shadows) {
  const Layer& l = *n.layer;
  drawBackground(cr, l);
  cairo_save(cr);
  if (l.masksToBounds) {
    cairo_new_path(cr);
    cairo::appendPath(cr, l.boundsShape());
    cairo_clip(cr);
  }
  drawContents(cr, l);
  drawOwnContent(cr, n);
  if (!n.children.empty()) {
    cairo_save(cr);
    AffineTransform s = l.sublayerTransform();
    cairo_matrix_t m{s.a, s.b, s.c, s.d, s.tx, s.ty};
    cairo_transform(cr, &m);
    for (const Node& c : n.children) drawNode(cr, c, shadows);
    cairo_restore(cr);
  }
  cairo_restore(cr);
  drawBorder(cr, l);
}

// A layer without sublayers or drawn content casts the shadow of its
// background shape; anything else casts the shadow of what it draws.
void drawShadow(cairo_t* cr, const Node& n, ShadowCache* shadows) {
  const Layer& l = *n.layer;
  Color c = l.shadowColor.withAlpha(l.shadowColor.a * std::min(1.0, l.shadowOpacity));
  Point offset{l.shadowOffset.width, l.shadowOffset.height};
  if (l.shadowPath) {
    cairo::drawPathShadow(cr, *l.shadowPath, FillRule::NonZero, c, l.shadowRadius, offset, shadows);
    return;
  }
  if (const ShapeLayer* s = bareStroke(n)) {
    if (s->path.isEmpty() || s->strokeEnd <= s->strokeStart) return;
    const bool whole = s->strokeStart <= 0 && s->strokeEnd >= 1;
    cairo::drawStrokeShadow(cr, whole ? s->path : s->path.trimmed(s->strokeStart, s->strokeEnd), s->strokeStyle(),
                            c.withAlpha(c.a * s->strokeColor.a), l.shadowRadius, offset, shadows);
    return;
  }
  bool plain = l.kind() == LayerKind::Plain && n.children.empty() && !l.contents && l.borderWidth <= 0;
  if (plain) {
    if (l.backgroundColor.a > 0)
      cairo::drawPathShadow(cr, l.boundsShape(), FillRule::NonZero, c.withAlpha(c.a * l.backgroundColor.a),
                            l.shadowRadius, offset, shadows);
    return;
  }
  // Anything else: the coverage of everything the layer draws.
  cairo::drawBlurredCoverage(cr, n.extents.offsetBy(offset.x, offset.y), l.shadowRadius, c, [&](cairo_t* m) {
    cairo_translate(m, offset.x, offset.y);
    drawBody(m, n, nullptr);  // the mask is drawn once and thrown away
  });
}

}  // namespace

void drawNode(cairo_t* cr, const Node& n, ShadowCache* shadows) {
  const Layer& l = *n.layer;
  if (!visible(l)) return;
  AffineTransform t = l.transformToSuperlayer();
  // Degenerate or non-finite geometry (a NaN from a layout slip) draws
  // nothing rather than breaking the drawing context for its siblings.
  Rect e = n.extents;
  if (!t.isInvertible() || e.isEmpty() || !std::isfinite(e.origin.x + e.origin.y + e.size.width + e.size.height))
    return;
  cairo_save(cr);
  cairo_matrix_t m{t.a, t.b, t.c, t.d, t.tx, t.ty};
  cairo_transform(cr, &m);
  bool group = l.opacity < 1 || n.mask;
  if (group) {
    // Groups are as large as the clip, so clip to the subtree first.
    clipToLocalRect(cr, n.extents);
    cairo_push_group(cr);
  }
  if (castsShadow(l)) drawShadow(cr, n, shadows);
  if (n.mask) {
    cairo_push_group(cr);
    drawBody(cr, n, shadows);
    cairo_pattern_t* body = cairo_pop_group(cr);
    cairo_push_group(cr);
    drawNode(cr, *n.mask, shadows);
    cairo_pattern_t* mask = cairo_pop_group(cr);
    cairo_set_source(cr, body);
    cairo_mask(cr, mask);
    cairo_pattern_destroy(mask);
    cairo_pattern_destroy(body);
  } else {
    drawBody(cr, n, shadows);
  }
  if (group) {
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, std::min(1.0, l.opacity));
  }
  cairo_restore(cr);
}

}  // namespace render

Renderer::Renderer(FontCatalog fonts) : fonts_(std::move(fonts)), shadows_(std::make_shared<ShadowCache>()) {}

void Renderer::renderInto(Image& target, const Layer& root, double mediaTime, const RenderOptions& options) const {
  if (target.isEmpty()) return;
  render::Node tree = render::build(root, mediaTime, fonts_);
  cairo_surface_t* surface = cairo::wrap(target);
  cairo_t* cr = cairo_create(surface);
  if (options.region) {
    // Whole pixels in device space, so the clip has no soft edge.
    Rect r = options.region->standardized();
    cairo_rectangle(cr, std::floor(r.minX()), std::floor(r.minY()), std::ceil(r.maxX()) - std::floor(r.minX()),
                    std::ceil(r.maxY()) - std::floor(r.minY()));
    cairo_clip(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  }
  if (options.background.a > 0) {
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo::setColor(cr, options.background);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  }
  cairo_scale(cr, target.scale(), target.scale());
  if (!options.flipped) {
    cairo_translate(cr, 0, target.size().height);
    cairo_scale(cr, 1, -1);
  }
  render::drawNode(cr, tree, shadows_.get());
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  cairo_surface_destroy(surface);
}

Image Renderer::render(const Layer& root, double mediaTime, Size canvas, double scale,
                       const RenderOptions& options) const {
  if (scale <= 0) scale = 1;
  int w = static_cast<int>(std::ceil(std::max(0.0, canvas.width) * scale - 1e-9));
  int h = static_cast<int>(std::ceil(std::max(0.0, canvas.height) * scale - 1e-9));
  if (int64_t(w) * h > Image::kMaxPixels) w = h = 0;
  Image image(w, h, scale);
  renderInto(image, root, mediaTime, options);
  return image;
}

Expected<void> Renderer::renderPng(const Layer& root, double mediaTime, Size canvas, double scale,
                                   const std::string& path, const RenderOptions& options) const {
  Image image = render(root, mediaTime, canvas, scale, options);
  if (image.isEmpty()) return makeError("nothing to render: the canvas is empty");
  return image.writePng(path);
}

}  // namespace gp
