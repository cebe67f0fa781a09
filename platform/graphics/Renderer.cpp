#include "platform/graphics/Renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <span>
#include <unordered_map>
#include <vector>

#include "platform/graphics/ShapeLayer.h"
#include "platform/graphics/cairo/CairoSupport.h"
#include "platform/graphics/cairo/ClipStamp.h"
#include "platform/graphics/cairo/HolderCut.h"
#include "platform/graphics/cairo/KeptPicture.h"
#include "platform/graphics/cairo/RenderTree.h"
#include "platform/graphics/cairo/ShadowCache.h"
#include "platform/graphics/cairo/StillBackdrop.h"

namespace gp {

namespace render {

bool visible(const Layer& l) { return !l.hidden && l.opacity > 0; }

bool drawsNoChildren(const Node& n) {
  return std::none_of(n.children.begin(), n.children.end(),
                      [](const Node& c) { return c.live || visible(*c.layer); });
}

bool castsShadow(const Layer& l) {
  return l.shadowOpacity > 0 && l.shadowColor.a > 0 && !l.masksToBounds;
}

namespace {
// How far a shadow reaches beyond its shape.
double shadowReach(const Layer& l) { return 1.5 * std::max(0.0, l.shadowRadius) + 1; }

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
void fadeGlowByColour(Node& n, const Layer& model, double t) {
  const Layer& l = *n.layer;
  if (l.opacity >= 1 || l.opacity <= 0) return;
  const ShapeLayer* bare = bareStroke(n);
  if (!bare || (castsShadow(l) && l.shadowColor.withAlpha(1) != bare->strokeColor.withAlpha(1))) return;
  // A bare stroke's shadow takes the stroke's alpha too, so both fade.
  // The node's own presentation copy is changed in place; the model, or a
  // copy someone else holds too (the damage walk's), is not.
  std::shared_ptr<Layer> copy = &l == &model || n.layer.use_count() > 1 ? model.presentationCopy(t)
                                                                         : std::const_pointer_cast<Layer>(n.layer);
  static_cast<ShapeLayer&>(*copy).strokeColor.a *= copy->opacity;
  copy->opacity = 1;
  n.layer = std::move(copy);
}
}  // namespace

namespace {

// The layer's own part of its node: how it shows at t and its laid-out text.
void setOwn(Node& n, const Layer& model, double t, const FontCatalog& fonts, std::shared_ptr<const Layer> shown,
            const FramePresentations* made) {
  if (n.model.get() != &model) n.model = model.shared_from_this();
  n.live = model.hasAnimations();
  // A layer without animations shows its model values.
  if (!model.hasAnimations())
    n.layer = n.model;
  else if (shown)
    n.layer = std::move(shown);
  else if (const std::shared_ptr<const Layer>* already = made ? made->find(model, t) : nullptr)
    n.layer = *already;
  else
    n.layer = model.presentationCopy(t);
  n.text.reset();
  n.z = n.layer->zPosition;
  n.shows = visible(*n.layer);
  n.unplaced = true;
  n.stillContent.reset();
  const Layer& l = *n.layer;
  if (l.kind() == LayerKind::Text) {
    const auto& tl = static_cast<const TextLayer&>(l);
    TextLayoutOptions o;
    if (l.bounds.width() > 0) o.width = l.bounds.width();
    if (l.bounds.height() > 0) o.height = l.bounds.height();
    n.text = static_cast<const TextLayer&>(model).layout(tl.resolvedText(), o, fonts);
  }
}

// A refresh passes this child by: nothing in its subtree animates, or did
// when it was built or refreshed last.
bool settled(const Node& c) { return !c.live && c.model->animatedInSubtree() == 0; }

// Unions of rectangles kept as edges: the smallest and largest of the same
// numbers whatever the order, so a holder that unites its settled children
// once and its moving ones at every frame finds what a whole build finds.
void add(Node::Edges& e, const Rect& r) {
  const double x0 = r.minX(), y0 = r.minY(), x1 = r.maxX(), y1 = r.maxY();
  // Broken geometry draws nothing (drawNode passes it by).
  if (r.isEmpty() || !std::isfinite(x0 + y0 + x1 + y1)) return;
  if (!e.any) {
    e = {x0, y0, x1, y1, true};
    return;
  }
  e.x0 = std::min(e.x0, x0), e.y0 = std::min(e.y0, y0), e.x1 = std::max(e.x1, x1), e.y1 = std::max(e.y1, y1);
}

Rect rectOf(const Node::Edges& e) { return e.any ? Rect::make(e.x0, e.y0, e.x1 - e.x0, e.y1 - e.y0) : Rect{}; }

// The child's extents in its holder's local space.
const Rect& place(Node& c, const AffineTransform& toLocal) {
  if (c.unplaced || c.placedWith != toLocal) {
    c.placed = c.layer->transformToSuperlayer().then(toLocal).applyToRect(c.extents);
    c.placedWith = toLocal;
    c.unplaced = false;
  }
  return c.placed;
}

// Whether the children are still in drawing order. With the settled ones
// known, only those that moved can have left it, so only their neighbours
// are looked at.
bool inOrder(const Node& n) {
  const auto lowerZ = [](const Node& a, const Node& b) { return a.z < b.z; };
  if (!n.settledKnown) return std::is_sorted(n.children.begin(), n.children.end(), lowerZ);
  const size_t count = n.children.size();
  for (uint32_t i : n.unsettled) {
    if (i > 0 && lowerZ(n.children[i], n.children[i - 1])) return false;
    if (i + 1 < count && lowerZ(n.children[i + 1], n.children[i])) return false;
  }
  return true;
}

// What follows from the node's own part and its children's: their drawing
// order, a glow's fade and where the subtree draws.
void finish(Node& n, double t) {
  // Later siblings draw above; a higher z position lifts a layer above both.
  // Nearly always they are in order already, and a stable sort takes a
  // buffer from the heap even then.
  if (!inOrder(n)) {
    std::stable_sort(n.children.begin(), n.children.end(), [](const Node& a, const Node& b) { return a.z < b.z; });
    n.settledKnown = false;
    ++n.reorders;
  }
  fadeGlowByColour(n, *n.model, t);
  const Layer& l = *n.layer;
  const bool still = n.layer == n.model;
  Rect content;
  if (still && n.stillContent) {
    content = *n.stillContent;
  } else {
    content = drawsInBounds(l) ? l.bounds.standardized().united(ownContentExtents(n)) : Rect{};
    if (still) n.stillContent = content;
  }
  const AffineTransform toLocal = l.sublayerTransform();
  if (!n.settledKnown || n.settledWith != toLocal) {
    n.settled = {};
    n.unsettled.clear();
    for (uint32_t i = 0; i < n.children.size(); ++i) {
      Node& c = n.children[i];
      if (!settled(c))
        n.unsettled.push_back(i);
      else if (c.shows)
        add(n.settled, place(c, toLocal));
    }
    n.settledWith = toLocal;
    n.settledKnown = true;
  }
  Node::Edges edges = n.settled;
  bool liveBelow = false;
  for (uint32_t i : n.unsettled) {
    Node& c = n.children[i];
    liveBelow = liveBelow || c.live;
    if (c.shows) add(edges, place(c, toLocal));
  }
  Rect below = rectOf(edges);
  if (l.masksToBounds) below = below.intersection(l.bounds.standardized());
  Rect all = content.united(below);
  if (castsShadow(l)) {
    const auto pathBounds = [&]() -> std::optional<Rect> {
      if (!l.shadowPath || !l.shadowPath->isFinite()) return std::nullopt;
      return l.shadowPath->bounds();
    };
    // A glow that moves keeps its model's path (what animates is where it
    // is, or how strong): those bounds serve, found once.
    std::optional<Rect> ofPath;
    if (still || l.shadowPath == n.model->shadowPath) {
      if (!n.stillShadowShapeKnown) n.stillShadowShape = pathBounds(), n.stillShadowShapeKnown = true;
      ofPath = n.stillShadowShape;
    } else {
      ofPath = pathBounds();
    }
    // Nothing drawn casts nothing.
    if (ofPath || !all.isEmpty()) {
      Rect shape = ofPath.value_or(all);
      double r = shadowReach(l);
      all = all.united(shape.offsetBy(l.shadowOffset.width, l.shadowOffset.height).insetBy(-r, -r));
    }
  }
  if (n.mask) all = all.intersection(n.mask->layer->transformToSuperlayer().applyToRect(n.mask->extents));
  n.extents = all;
  n.unplaced = true;
  // The settled children are not live.
  n.live = n.model->hasAnimations() || (n.mask && n.mask->live) || liveBelow;
}

// Whether every sublayer of the node's model that animates now is the model
// of a child the node does not count as settled: then the settled ones can
// be passed by without a look.
bool onlyUnsettledAnimate(const Node& n) {
  for (const Layer* sub : n.model->animatedSublayers()) {
    const bool known = std::any_of(n.unsettled.begin(), n.unsettled.end(),
                                   [&](uint32_t i) { return n.children[i].model.get() == sub; });
    if (!known) return false;
  }
  return true;
}

}  // namespace

Node build(const Layer& model, double t, const FontCatalog& fonts, std::shared_ptr<const Layer> shown,
           const FramePresentations* made) {
  Node n;
  setOwn(n, model, t, fonts, std::move(shown), made);
  n.layersSeen = model.sublayerChanges();
  // What shows nothing draws nothing: its subtree (a pane not shown, say)
  // is neither built nor kept.
  if (!visible(*n.layer) && !model.sublayers().empty()) {
    n.pruned = true;
    n.extents = n.layer->bounds.standardized();
    return n;
  }
  n.children.reserve(model.sublayers().size());
  for (const auto& sub : model.sublayers()) n.children.push_back(build(*sub, t, fonts, nullptr, made));
  if (model.mask()) n.mask = std::make_unique<Node>(build(*model.mask(), t, fonts, nullptr, made));
  finish(n, t);
  return n;
}

bool refresh(Node& n, double t, const FontCatalog& fonts, const FramePresentations* made) {
  // Nothing below animates now or did when last built: all of it is as it was.
  if (!n.live && n.model->animatedInSubtree() == 0) return false;
  if (n.pruned) {
    if (!n.model->hasAnimations() && n.layer == n.model) return false;
    // It may show now: then its subtree is built.
    setOwn(n, *n.model, t, fonts, nullptr, made);
    if (visible(*n.layer)) {
      std::shared_ptr<const Layer> model = n.model;
      n = build(*model, t, fonts, nullptr, made);
    }
    return true;
  }
  // Layers added or taken away: that part is built anew.
  if (n.layersSeen != n.model->sublayerChanges()) {
    std::shared_ptr<const Layer> model = n.model;
    n = build(*model, t, fonts, nullptr, made);
    return true;
  }
  // What its holder reads of it, as it was: a layer that rests (a dot
  // between its waves) leaves its holders as they are.
  // Its placement changes only with its own layer.
  const Rect extents = n.extents;
  const bool own = n.model->hasAnimations() || n.layer != n.model;
  const AffineTransform placement = own ? n.layer->transformToSuperlayer() : AffineTransform{};
  const double z = n.z;
  const bool shows = n.shows, live = n.live;
  bool changed = false;
  // A layer that animates, or did (its copy is out of date once they end).
  if (own) {
    setOwn(n, *n.model, t, fonts, nullptr, made);
    changed = true;
  }
  if (n.settledKnown && onlyUnsettledAnimate(n)) {
    for (uint32_t i : n.unsettled) changed = refresh(n.children[i], t, fonts, made) || changed;
  } else {
    // A settled child took an animation: all are looked at, and sorted anew.
    n.settledKnown = false;
    for (Node& c : n.children) changed = refresh(c, t, fonts, made) || changed;
  }
  if (n.mask) changed = refresh(*n.mask, t, fonts, made) || changed;
  if (!changed) return false;
  finish(n, t);
  return n.extents != extents || n.z != z || n.shows != shows || n.live != live ||
         (own && n.layer->transformToSuperlayer() != placement);
}

void clipToLocalRect(cairo_t* cr, const Rect& r) {
  cairo_new_path(cr);
  cairo_rectangle(cr, r.minX(), r.minY(), r.width(), r.height());
  cairo::clipStamped(cr);
}

Rect clipExtents(cairo_t* cr) {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  cairo_clip_extents(cr, &x1, &y1, &x2, &y2);
  return Rect::make(x1, y1, x2 - x1, y2 - y1);
}

namespace {

// Everything of the layer but its shadow, in local space.
void drawBody(cairo_t* cr, const Node& n, ShadowCache* shadows) {
  drawBodyWith(cr, n, shadows, [&] { drawChildren(cr, n, n.children, shadows); });
}

}  // namespace

namespace {
// The colour a layer's shadow is painted in: its colour at its opacity.
Color shadowPaint(const Layer& l) { return l.shadowColor.withAlpha(l.shadowColor.a * std::min(1.0, l.shadowOpacity)); }
}  // namespace

// A layer without sublayers or drawn content casts the shadow of its
// background shape; anything else casts the shadow of what it draws.
void drawShadow(cairo_t* cr, const Node& n, ShadowCache* shadows) {
  const Layer& l = *n.layer;
  const Color c = shadowPaint(l);
  Point offset{l.shadowOffset.width, l.shadowOffset.height};
  if (l.shadowPath) {
    // The model's path, as a still card or a moving glow keeps it: its
    // bounds were found when the node was finished.
    const bool known = n.stillShadowShapeKnown && n.stillShadowShape &&
                       (n.layer == n.model || l.shadowPath == n.model->shadowPath);
    cairo::drawPathShadow(cr, *l.shadowPath, FillRule::NonZero, c, l.shadowRadius, offset, shadows,
                          known ? &*n.stillShadowShape : nullptr);
    return;
  }
  if (const ShapeLayer* s = bareStroke(n)) {
    if (s->path.isEmpty() || s->strokeEnd <= s->strokeStart) return;
    const bool whole = s->strokeStart <= 0 && s->strokeEnd >= 1;
    cairo::drawStrokeShadow(cr, whole ? s->path : s->path.trimmed(s->strokeStart, s->strokeEnd), s->strokeStyle(),
                            c.withAlpha(c.a * s->strokeColor.a), l.shadowRadius, offset, shadows);
    return;
  }
  bool plain = l.kind() == LayerKind::Plain && drawsNoChildren(n) && !l.contents && l.borderWidth <= 0;
  if (plain) {
    if (l.backgroundColor.a > 0)
      cairo::drawPathShadow(cr, l.boundsShape(), FillRule::NonZero, c.withAlpha(c.a * l.backgroundColor.a),
                            l.shadowRadius, offset, shadows);
    return;
  }
  // Anything else: the coverage of everything the layer draws, kept while
  // nothing of it changes.
  cairo::KeptCoverage* keep = nullptr;
  if (KeptPicture::still(n)) {
    if (!n.keptShadow) n.keptShadow = std::make_shared<cairo::KeptCoverage>();
    keep = n.keptShadow.get();
  }
  cairo::drawBlurredCoverage(
      cr, n.extents.offsetBy(offset.x, offset.y), l.shadowRadius, c,
      [&](cairo_t* m) {
        cairo_translate(m, offset.x, offset.y);
        drawBody(m, n, nullptr);
      },
      keep);
}

namespace {
// A bare solid line that glows around itself (a focus ring's brackets), its
// line kept: its glow and line painted in one pass, the pixels drawShadow
// and then the body give it. False, with nothing drawn, for any other.
bool drawGlowAndLine(cairo_t* cr, const Node& n, ShadowCache* shadows) {
  const Layer& l = *n.layer;
  const ShapeLayer* s = shadows && castsShadow(l) && !l.shadowPath ? bareStroke(n) : nullptr;
  if (!s || l.shadowOffset.width != 0 || l.shadowOffset.height != 0 || s->path.isEmpty() || s->strokeStart > 0 ||
      s->strokeEnd < 1 || !keepsLineCoverage(*s, *n.model))
    return false;
  const Color c = shadowPaint(l);
  if (!n.keptGlowingLine) n.keptGlowingLine = std::make_shared<cairo::GlowingLineMasks>();
  return cairo::drawGlowingLine(cr, s->path, s->strokeStyle(), c.withAlpha(c.a * s->strokeColor.a), l.shadowRadius,
                                s->strokeColor, shadows, n.keptGlowingLine.get());
}
}  // namespace

Rect maskedWholeInDevice(cairo_t* cr, const Node& mask) {
  const Layer& m = *mask.layer;
  if (m.kind() != LayerKind::Plain || !mask.children.empty() || mask.mask || mask.pruned || m.hidden ||
      m.opacity < 1 || castsShadow(m))
    return {};
  cairo_matrix_t ctm;
  cairo_get_matrix(cr, &ctm);
  const AffineTransform t = m.transformToSuperlayer();
  if (t.b != 0 || t.c != 0 || ctm.xy != 0 || ctm.yx != 0) return {};
  // Its background, or a stretched picture of a rounded outline.
  const Rect covered = m.contents                  ? coveredByContents(m)
                       : m.backgroundColor.a >= 1 ? coveredByShape(m)
                                                  : Rect{};
  const Rect inner = t.applyToRect(covered);
  if (inner.isEmpty()) return {};
  double x0 = inner.minX(), y0 = inner.minY(), x1 = inner.maxX(), y1 = inner.maxY();
  cairo_user_to_device(cr, &x0, &y0);
  cairo_user_to_device(cr, &x1, &y1);
  const double left = std::ceil(std::min(x0, x1)), right = std::floor(std::max(x0, x1));
  const double top = std::ceil(std::min(y0, y1)), bottom = std::floor(std::max(y0, y1));
  if (!std::isfinite(left + right + top + bottom) || right <= left || bottom <= top) return {};
  return Rect::make(left, top, right - left, bottom - top);
}

Rect deviceClipExtents(cairo_t* cr) {
  const cairo::KeepTransform kept(cr);
  cairo_identity_matrix(cr);
  return clipExtents(cr);
}

namespace {

// Device rectangles (whole pixels) as the clip, or all of the clip but them.
void clipToDevice(cairo_t* cr, const Rect& r, bool outside) {
  cairo_matrix_t keep;
  cairo_get_matrix(cr, &keep);
  const cairo_fill_rule_t rule = cairo_get_fill_rule(cr);
  cairo_identity_matrix(cr);
  cairo_new_path(cr);
  if (outside) {
    const Rect all = clipExtents(cr);
    const double left = std::floor(all.minX()) - 1, top = std::floor(all.minY()) - 1;
    cairo_rectangle(cr, left, top, std::ceil(all.maxX()) + 1 - left, std::ceil(all.maxY()) + 1 - top);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  }
  cairo_rectangle(cr, r.minX(), r.minY(), r.width(), r.height());
  cairo::clipStamped(cr);
  cairo_set_fill_rule(cr, rule);
  cairo_set_matrix(cr, &keep);
}

// The whole device pixels a local rectangle covers; none when it is not finite.
Rect devicePixelsAround(cairo_t* cr, const Rect& r) {
  double x0 = std::numeric_limits<double>::infinity(), y0 = x0, x1 = -x0, y1 = -x0;
  for (Point p : {Point{r.minX(), r.minY()}, Point{r.maxX(), r.minY()}, Point{r.minX(), r.maxY()},
                  Point{r.maxX(), r.maxY()}}) {
    cairo_user_to_device(cr, &p.x, &p.y);
    x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
  }
  const double left = std::floor(x0), top = std::floor(y0), right = std::ceil(x1), bottom = std::ceil(y1);
  if (!std::isfinite(left + top + right + bottom) || right <= left || bottom <= top) return {};
  return Rect::make(left, top, right - left, bottom - top);
}

// The node's shadow and body over what is drawn, through its mask when
// given; `holderLoops`: the node's holder's animations all loop on ticks.
void paint(cairo_t* cr, const Node& n, const Node* mask, ShadowCache* shadows, bool holderLoops) {
  const Layer& l = *n.layer;
  bool group = l.opacity < 1 || mask;
  const auto ownShadow = [&](cairo_t* pc) { drawShadow(pc, n, shadows); };
  const auto ownBody = [&](cairo_t* pc) { drawBody(pc, n, shadows); };
  const auto drawGroup = [&](cairo_t* pc) {
    if (castsShadow(l)) ownShadow(pc);
    ownBody(pc);
  };
  // A small fading layer paints its group from a picture; a small looping
  // one (a beating dot, a darting pupil, a blinking eye's outline) its body,
  // from the picture of this tick of its loop, over its kept shadow.
  if (!mask) {
    if (group ? KeptPicture::paintFaded(cr, n, drawGroup, shadows)
              : KeptPicture::loops(n, holderLoops) && KeptPicture::paintLooping(cr, n, ownShadow, ownBody, shadows))
      return;
    KeptPicture::letGoOfLook(n);
  }
  if (!group && !mask && drawGlowAndLine(cr, n, shadows)) return;
  // Without a group nothing here needs the state kept: what the shadow and
  // body change they put back, or set anew before each use (sources, paths).
  const uint64_t stamp = cairo::clipStamp(cr);
  if (group) {
    cairo_save(cr);
    // Groups are as large as the clip, so clip to the subtree first: to the
    // whole device pixels around it, which cairo keeps as a plain region.
    // Fractional edges would send every drawing in the group, and the
    // group's own painting, through a coverage mask of the clip.
    const Rect device = devicePixelsAround(cr, n.extents);
    if (device.isEmpty())
      clipToLocalRect(cr, n.extents);
    else
      clipToDevice(cr, device, false);
    cairo_push_group(cr);
  }
  if (castsShadow(l)) drawShadow(cr, n, shadows);
  if (mask) {
    cairo_push_group(cr);
    drawBody(cr, n, shadows);
    cairo_pattern_t* body = cairo_pop_group(cr);
    cairo_push_group(cr);
    drawNode(cr, *mask, shadows);
    cairo_pattern_t* coverage = cairo_pop_group(cr);
    cairo_set_source(cr, body);
    cairo_mask(cr, coverage);
    cairo_pattern_destroy(coverage);
    cairo_pattern_destroy(body);
  } else {
    drawBody(cr, n, shadows);
  }
  if (group) {
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, std::min(1.0, l.opacity));
    cairo_restore(cr);
    cairo::setClipStamp(cr, stamp);
  }
}

}  // namespace

namespace {
// The node in its local space, the context's transform and clip set.
void drawHere(cairo_t* cr, const Node& n, ShadowCache* shadows, bool holderLoops = false);

// What of `all` lies outside `middle` (both device rectangles on whole
// pixels, the middle inside or across `all`), as up to four rectangles: the
// rows above and below the middle, then the columns beside it.
std::array<Rect, 4> bandStrips(const Rect& all, const Rect& middle) {
  const double x0 = all.minX(), x1 = all.maxX(), y0 = all.minY(), y1 = all.maxY();
  const double top = std::clamp(middle.minY(), y0, y1), bottom = std::clamp(middle.maxY(), top, y1);
  const double left = std::clamp(middle.minX(), x0, x1), right = std::clamp(middle.maxX(), left, x1);
  return {Rect::make(x0, y0, x1 - x0, top - y0), Rect::make(x0, bottom, x1 - x0, y1 - bottom),
          Rect::make(x0, top, left - x0, bottom - top), Rect::make(right, top, x1 - right, bottom - top)};
}
}  // namespace

namespace {

// drawNode, told whether the node is known to meet the clip already and
// whether its holder's animations all loop on ticks.
void drawNodeMeeting(cairo_t* cr, const Node& n, ShadowCache* shadows, bool meetsClip, bool holderLoops = false) {
  const Layer& l = *n.layer;
  if (!visible(l)) return;
  AffineTransform t = l.transformToSuperlayer();
  // Degenerate or non-finite geometry (a NaN from a layout slip) draws
  // nothing rather than breaking the drawing context for its siblings.
  Rect e = n.extents;
  if (!t.isInvertible() || e.isEmpty() || !std::isfinite(e.origin.x + e.origin.y + e.size.width + e.size.height))
    return;
  // What the node draws keeps the rest of the state itself.
  const cairo::KeepTransform kept(cr);
  cairo::transformBy(cr, t);
  // A subtree wholly outside what is being drawn (the damaged part of a
  // frame) costs nothing.
  if (!meetsClip && !e.intersects(clipExtents(cr))) return;
  if (KeptPicture::paint(cr, n, [&](cairo_t* pc) { drawHere(pc, n, shadows); })) return;
  drawHere(cr, n, shadows, holderLoops);
}

}  // namespace

void drawNode(cairo_t* cr, const Node& n, ShadowCache* shadows) { drawNodeMeeting(cr, n, shadows, false); }

namespace {

// Whether the node, in a space whose clip extents are `clip`, may show there
// (none: it is passed by), and whether it is known to meet the clip. A
// transform that keeps the axes maps the extents exactly: the clip in the
// node's own space would say the same, and asking cairo for it costs more
// than the rest of a small node's drawing where the clip is a card's rounded
// outline.
std::optional<bool> meetingClip(const Node& n, const Rect& clip) {
  if (!visible(*n.layer)) return std::nullopt;
  const AffineTransform t = n.layer->transformToSuperlayer();
  const Rect e = t.applyToRect(n.extents);
  const bool finite = std::isfinite(e.origin.x + e.origin.y + e.size.width + e.size.height);
  if (finite && !e.intersects(clip)) return std::nullopt;
  return finite && t.b == 0 && t.c == 0;
}

}  // namespace

void drawNode(cairo_t* cr, const Node& n, const Rect& clip, ShadowCache* shadows) {
  if (const auto meets = meetingClip(n, clip)) drawNodeMeeting(cr, n, shadows, *meets);
}

namespace {

// drawChildren over `count` children, the k-th of them `at(k)`.
template <typename At>
void drawEachChild(cairo_t* cr, const Node& n, size_t count, const At& at, ShadowCache* shadows) {
  if (count == 0) return;
  const cairo::KeepTransform kept(cr);
  HolderCut cut(cr, n);
  cairo::transformBy(cr, n.layer->sublayerTransform());
  // A sublayer wholly outside the part being drawn is passed by without
  // touching the context (most of a window, for a frame's small part).
  const Rect clip = cut.within(clipExtents(cr));
  // Its still sublayers come back to the same places pass after pass too.
  const bool loops = n.layer != n.model && loopsOnTicks(*n.model);
  for (size_t k = 0; k < count; ++k) {
    const Node& c = at(k);
    const auto meets = meetingClip(c, clip);
    if (!meets) continue;
    cut.before(c);
    drawNodeMeeting(cr, c, shadows, *meets, loops);
  }
}

}  // namespace

void drawChildren(cairo_t* cr, const Node& n, std::span<const Node> children, ShadowCache* shadows) {
  drawEachChild(cr, n, children.size(), [&](size_t k) -> const Node& { return children[k]; }, shadows);
}

void drawChildrenAt(cairo_t* cr, const Node& n, std::span<const uint32_t> indices, ShadowCache* shadows) {
  drawEachChild(cr, n, indices.size(), [&](size_t k) -> const Node& { return n.children[indices[k]]; }, shadows);
}

namespace {

void drawHere(cairo_t* cr, const Node& n, ShadowCache* shadows, bool holderLoops) {
  if (!n.mask) {
    paint(cr, n, nullptr, shadows, holderLoops);
    return;
  }
  // Where the mask lets all through (the middle of a window's rounded
  // outline) it is not drawn: no groups for nothing. The pixels there are
  // drawn the same way whatever part is drawn, so a frame's small part
  // matches a whole drawing to the bit.
  const Rect whole = maskedWholeInDevice(cr, *n.mask);
  const Rect clip = deviceClipExtents(cr);
  if (!whole.isEmpty() && whole.intersection(clip) == clip) {
    paint(cr, n, nullptr, shadows, holderLoops);
  } else if (whole.isEmpty() || !whole.intersects(clip)) {
    paint(cr, n, n.mask.get(), shadows, holderLoops);
  } else {
    {
      const cairo::KeepClipStamp keepStamp(cr);
      cairo_save(cr);
      clipToDevice(cr, whole, false);
      paint(cr, n, nullptr, shadows, holderLoops);
      cairo_restore(cr);
    }
    // The band around the middle goes through the mask strip by strip: a
    // masked paint takes three groups as large as its clip's extents, and
    // the band's extents are the whole node (three window-sized buffers for
    // a window's rounded outline), a strip's only its own few rows.
    for (const Rect& strip : bandStrips(clip, whole)) {
      if (strip.isEmpty()) continue;
      const cairo::KeepClipStamp keepStamp(cr);
      cairo_save(cr);
      clipToDevice(cr, strip, false);
      paint(cr, n, n.mask.get(), shadows, holderLoops);
      cairo_restore(cr);
    }
  }
}

}  // namespace

}  // namespace render

// The trees built for frames of trees drawn again and again, by root layer.
struct KeptTrees {
  struct Entry {
    std::weak_ptr<const Layer> root;
    render::Node tree;
    render::StillBackdrop backdrop;  // valid while the tree is only refreshed
  };
  std::unordered_map<const Layer*, Entry> byRoot;
};

Renderer::Renderer(FontCatalog fonts)
    : fonts_(std::move(fonts)), shadows_(std::make_shared<ShadowCache>()), kept_(std::make_shared<KeptTrees>()) {}

void Renderer::renderInto(Image& target, const Layer& root, double mediaTime, const RenderOptions& options) const {
  if (target.isEmpty()) return;
  std::vector<Rect> parts = options.regions;
  if (options.region) parts.push_back(*options.region);
  if (!parts.empty() &&
      std::none_of(parts.begin(), parts.end(), [](const Rect& r) { return !r.standardized().isEmpty(); }))
    return;
  render::Node built;
  const render::Node* tree = &built;
  render::StillBackdrop* backdrop = nullptr;
  if (options.keepTree) {
    std::erase_if(kept_->byRoot, [](const auto& e) { return e.second.root.expired(); });
    KeptTrees::Entry& kept = kept_->byRoot[&root];
    if (options.onlyAnimationsChanged && kept.tree.model && kept.root.lock().get() == &root) {
      render::refresh(kept.tree, mediaTime, fonts_, options.presentations);
      // The still layers are as they were: their pictures can serve the parts.
      if (!parts.empty()) {
        kept.backdrop.begin(kept.tree, target, options.background, options.flipped);
        backdrop = &kept.backdrop;
      }
    } else {
      kept.root = root.weak_from_this();
      kept.tree = render::build(root, mediaTime, fonts_, nullptr, options.presentations);
      kept.backdrop.forget();
    }
    tree = &kept.tree;
  } else {
    built = render::build(root, mediaTime, fonts_, nullptr, options.presentations);
  }
  cairo_surface_t* surface = cairo::wrap(target);
  cairo_t* cr = cairo_create(surface);
  // Its parts' clips are whole pixels: what is kept under the clips made
  // within can be used again in later frames.
  cairo::beginClipStamp(cr);
  // Each part is drawn on its own: subtrees outside it are passed by.
  auto drawPart = [&](const Rect* part) {
    if (part && backdrop && backdrop->drawPart(cr, target, *tree, *part, shadows_.get())) return;
    cairo_save(cr);
    if (part) {
      // Whole pixels in device space, so the clip has no soft edge.
      Rect r = part->standardized();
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
    render::drawNode(cr, *tree, shadows_.get());
    cairo_restore(cr);
  };
  if (parts.empty()) drawPart(nullptr);
  for (const Rect& part : parts)
    if (!part.standardized().isEmpty()) drawPart(&part);
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  cairo_surface_destroy(surface);
}

void Renderer::forget(const Layer& root) const { kept_->byRoot.erase(&root); }

void Renderer::forgetCaches() const {
  shadows_->clear();
  std::erase_if(kept_->byRoot, [](const auto& e) { return e.second.root.expired(); });
}

void Renderer::forgetStaleCaches() const {
  shadows_->dropUnusedSinceLastCall();
  std::erase_if(kept_->byRoot, [](const auto& e) { return e.second.root.expired(); });
}

size_t Renderer::keptPictureBytes() const {
  size_t bytes = 0;
  for (const auto& [root, kept] : kept_->byRoot) bytes += kept.backdrop.bytes();
  return bytes;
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
