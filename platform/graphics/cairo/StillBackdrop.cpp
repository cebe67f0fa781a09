#include "platform/graphics/cairo/StillBackdrop.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

#include "platform/graphics/cairo/CairoSupport.h"
#include "platform/graphics/cairo/HolderCut.h"

namespace gp::render {

namespace {

using Step = StillBackdrop::Step;
using Way = std::vector<Step>;

// Anything in the subtree shows other than as it was built, or may at the
// next frame.
bool moves(const Node& n) { return n.live || n.layer != n.model || n.model->animatedInSubtree() > 0; }

// The layers of the subtree that move, in drawing order. Only the children
// a holder does not count as settled can move (a settled one neither
// animates nor did when last built or refreshed, and the refresh before
// this sorted them anew where one began to): the rest of a list's rows are
// not even looked at, which at every frame of a busy desktop, the caches
// cold, costs more than the rest of the look.
void noteMoving(const Node& n, std::vector<const Layer*>& out) {
  if (!moves(n)) return;
  out.push_back(n.model.get());
  if (n.settledKnown) {
    for (uint32_t i : n.unsettled) noteMoving(n.children[i], out);
  } else {
    for (const Node& c : n.children) noteMoving(c, out);
  }
  if (n.mask) noteMoving(*n.mask, out);
}

// Whether drawing may stop among the node's sublayers and go on later: its
// own drawing is still and needs no group (a mask is checked per part).
bool opensUp(const Node& n) {
  const Layer& l = *n.layer;
  if (n.pruned || n.children.empty() || n.layer != n.model || n.model->hasAnimations()) return false;
  if (!visible(l) || l.opacity < 1 || !l.transformToSuperlayer().isInvertible()) return false;
  // A shadow of what the layer draws would change with what moves in it.
  if (castsShadow(l) && !(l.shadowPath && l.shadowPath->isFinite())) return false;
  return !n.mask || !moves(*n.mask);
}

// Whether a picture may hold the node's still layers and leave out those
// that move: it opens up and draws through no mask.
bool splits(const Node& n) { return opensUp(n) && !n.mask; }

// The way on from `n` to the first of its sublayers that moves and shows in
// the clip (device pixels), `toDevice` mapping n's sublayer space there,
// appended to `way`; false, `way` as it was, when none does. A subtree that
// moves only elsewhere (a row whose dots wave away from the part) is still
// where the part lies: the way passes it by, and the picture holds its still
// layers. The way goes on down through subtrees that split; one that does
// not is taken whole.
bool wayToMoving(const Node& n, const AffineTransform& toDevice, const Rect& clip, Way& way) {
  // A child the holder counts as settled neither animates nor did when the
  // tree was last brought up to date (just before the frame's parts): it
  // moves only as a still glow that fades by its colours shows its own copy.
  // Its model layer is not read (a list's rows before the part's, their
  // caches cold).
  size_t nextUnsettled = 0;
  for (size_t i = 0; i < n.children.size(); ++i) {
    const Node& c = n.children[i];
    bool unsettled = !n.settledKnown;
    if (!unsettled && nextUnsettled < n.unsettled.size() && n.unsettled[nextUnsettled] == i) {
      unsettled = true;
      ++nextUnsettled;
    }
    if (!(unsettled ? moves(c) : c.layer != c.model) || !visible(*c.layer)) continue;
    const AffineTransform own = c.layer->transformToSuperlayer().then(toDevice);
    if (!own.applyToRect(c.extents).intersects(clip)) continue;
    way.push_back({&c, i});
    if (!splits(c) || wayToMoving(c, c.layer->sublayerTransform().then(own), clip, way)) return true;
    way.pop_back();
  }
  return false;
}

// Whether the mask lets all of the clip through, as drawNode finds it.
bool masksNothing(cairo_t* cr, const Node& mask) {
  const Rect whole = maskedWholeInDevice(cr, mask);
  const Rect clip = deviceClipExtents(cr);
  return !whole.isEmpty() && whole.intersection(clip) == clip;
}

void enter(cairo_t* cr, const Layer& l) { cairo::transformBy(cr, l.transformToSuperlayer()); }
void enterSublayers(cairo_t* cr, const Layer& l) { cairo::transformBy(cr, l.sublayerTransform()); }

// The way down to the first layer that moves and shows in the clip (the
// part), into `way` (kept by the caller: no allocation a part); none when
// the part cannot start from a picture.
void findWay(cairo_t* cr, const Node& root, Way& way) {
  way.clear();
  if (!moves(root)) return;
  way.push_back({&root, 0});
  // The walk only measures: it carries the transform to device pixels
  // itself, and gives it to cairo only where a mask is measured.
  const cairo::KeepTransform kept(cr);
  // So the clip is measured once, in device pixels, and what the walk meets
  // is taken there: asking cairo for the clip at every step cost more than
  // the rest of the walk. Boxes around boxes hold all a layer shows, so a
  // layer that shows is never passed by.
  const Rect clip = deviceClipExtents(cr);
  cairo_matrix_t m;
  cairo_get_matrix(cr, &m);
  AffineTransform toDevice = cairo::affineOf(m);
  bool blocked = false;
  for (const Node* n = &root; opensUp(*n);) {
    toDevice = n->layer->transformToSuperlayer().then(toDevice);
    if (!toDevice.applyToRect(n->extents).intersects(clip)) break;
    if (n->mask) {
      const cairo_matrix_t here = cairo::matrixOf(toDevice);
      cairo_set_matrix(cr, &here);
      if (!masksNothing(cr, *n->mask)) {
        blocked = true;
        break;
      }
    }
    toDevice = n->layer->sublayerTransform().then(toDevice);
    const size_t from = way.size();
    if (!wayToMoving(*n, toDevice, clip, way)) {
      way.push_back({nullptr, n->children.size()});
      break;
    }
    // The steps through subtrees that split open up, have no mask and meet
    // the clip: only the transform goes down them.
    for (size_t k = from; k + 1 < way.size(); ++k) {
      const Layer& l = *way[k].node->layer;
      toDevice = l.sublayerTransform().then(l.transformToSuperlayer().then(toDevice));
    }
    n = way.back().node;
  }
  if (blocked || way.size() < 2) way.clear();
}

bool drawBefore(cairo_t* cr, const Way& way, size_t i, ShadowCache* shadows);

// A node before the way's next step, as a picture holds it: whole when it is
// still; else its still layers, when it splits, as drawNode would draw them
// (nothing of it needs a group); else nothing, as it shows in none of the
// parts the picture serves.
void drawStill(cairo_t* cr, const Node& n, const Rect& clip, ShadowCache* shadows) {
  if (!moves(n)) {
    drawNode(cr, n, clip, shadows);
    return;
  }
  const Layer& l = *n.layer;
  if (!splits(n) || !l.transformToSuperlayer().applyToRect(n.extents).intersects(clip)) return;
  const cairo::KeepTransform kept(cr);
  enter(cr, l);
  if (castsShadow(l)) drawShadow(cr, n, shadows);
  drawBodyWith(cr, n, shadows, [&] {
    const cairo::KeepTransform below(cr);
    HolderCut cut(cr, n);
    enterSublayers(cr, l);
    const Rect inner = cut.within(clipExtents(cr));
    for (const Node& c : n.children) {
      cut.before(c);
      drawStill(cr, c, inner, shadows);
    }
  });
}

// The body of way[i] up to way[i + 1], as drawNode draws it, without the
// layers that move (they show nothing where the picture serves).
bool drawBodyBefore(cairo_t* cr, const Way& way, size_t i, ShadowCache* shadows) {
  const Node& n = *way[i].node;
  const Layer& l = *n.layer;
  drawBackground(cr, l);
  drawOwnClipped(cr, n, shadows);
  const cairo::KeepTransform kept(cr);
  HolderCut cut(cr, n);
  enterSublayers(cr, l);
  const size_t next = way[i + 1].index;
  const Rect clip = cut.within(clipExtents(cr));
  for (size_t k = 0; k < next; ++k) {
    cut.before(n.children[k]);
    drawStill(cr, n.children[k], clip, shadows);
  }
  if (i + 2 >= way.size()) return true;
  cut.before(*way[i + 1].node);
  // The border lies above the sublayers: it is drawn after what moves.
  return drawBefore(cr, way, i + 1, shadows);
}

// What way[i] draws before way[i + 1], in its superlayer's space. A picture
// covers only parts each found inside every mask on its way, and those masks
// are still: false (the picture is of no use) should a mask cut it anyway.
bool drawBefore(cairo_t* cr, const Way& way, size_t i, ShadowCache* shadows) {
  const Node& n = *way[i].node;
  const Layer& l = *n.layer;
  cairo_save(cr);
  enter(cr, l);
  bool drawn = true;
  if (!n.extents.intersects(clipExtents(cr))) {
    // Nothing of it shows here.
  } else if (n.mask && !masksNothing(cr, *n.mask)) {
    drawn = false;
  } else {
    if (castsShadow(l)) drawShadow(cr, n, shadows);
    drawn = drawBodyBefore(cr, way, i, shadows);
  }
  cairo_restore(cr);
  return drawn;
}

using Above = StillBackdrop::Above;

// Whether a still child may show in the device pixels `reach`, its holder's
// sublayer space taken there by `toDevice`. One whose place is not finite is
// left to the drawing's own checks.
bool mayShowWithin(const Node& c, const AffineTransform& toDevice, const Rect& reach) {
  if (!visible(*c.layer)) return false;
  const Rect e = c.layer->transformToSuperlayer().then(toDevice).applyToRect(c.extents);
  if (!std::isfinite(e.origin.x + e.origin.y + e.size.width + e.size.height)) return true;
  return e.intersects(reach);
}

// What each step of the way but the last draws from the way's next step on
// that may show in the device pixels `area` (StillBackdrop::Above), the
// root's superlayer space taken to device pixels by `toDevice`. The way's
// layers above the root open up: they are still, and so are their places.
// A pixel around the area keeps what rounding might reach.
void noteAbove(const Way& way, AffineTransform toDevice, const Rect& area, std::vector<Above>& out) {
  out.assign(way.size() - 1, Above{});
  const Rect reach = area.insetBy(-1, -1);
  for (size_t i = 0; i + 1 < way.size(); ++i) {
    const Node& n = *way[i].node;
    const Layer& l = *n.layer;
    toDevice = l.sublayerTransform().then(l.transformToSuperlayer().then(toDevice));
    Above& a = out[i];
    a.count = n.children.size();
    a.reorders = n.reorders;
    const size_t next = way[i + 1].index;
    if (i + 2 >= way.size() && next < n.children.size()) a.indices.push_back(uint32_t(next));
    for (size_t k = next + 1; k < n.children.size(); ++k) {
      const Node& c = n.children[k];
      if (moves(c) || mayShowWithin(c, toDevice, reach)) a.indices.push_back(uint32_t(k));
    }
  }
}

// The children of way[i]'s layer drawn from `from` on: those noted, while
// the children are as they were noted, else all of them.
void drawAbove(cairo_t* cr, const Node& n, size_t from, const Above& above, ShadowCache* shadows) {
  if (above.count == n.children.size() && above.reorders == n.reorders)
    drawChildrenAt(cr, n, above.indices, shadows);
  else
    drawChildren(cr, n, std::span<const Node>(n.children).subspan(from), shadows);
}

// What way[i] draws from way[i + 1] on (what moves, what lies above it, the
// border), in its superlayer's space. Each of the way's layers meets the
// part (findWay took only those), so none is measured against it again.
void drawFrom(cairo_t* cr, const Way& way, size_t i, const std::vector<Above>& above, ShadowCache* shadows) {
  const Node& n = *way[i].node;
  const Layer& l = *n.layer;
  // Only a clip to the bounds needs the whole state kept (the layers drawn
  // keep theirs), and a part's way runs deep: a save at each step would copy
  // the clip at each.
  const cairo::KeepTransform kept(cr);
  enter(cr, l);
  const size_t next = way[i + 1].index;
  if (i + 2 < way.size()) {
    {
      const cairo::KeepTransform below(cr);
      std::optional<HolderCut> cut;
      if (HolderCut::matters(cr, n)) cut.emplace(cr, n);
      enterSublayers(cr, l);
      if (cut) cut->before(*way[i + 1].node);
      drawFrom(cr, way, i + 1, above, shadows);
    }
    drawAbove(cr, n, next + 1, above[i], shadows);
  } else {
    drawAbove(cr, n, next, above[i], shadows);
  }
  drawBorder(cr, l, shadows);
}

// A hash of the way by model layers, as a picture's key holds it.
size_t wayHash(const Way& way) {
  size_t h = way.size();
  for (const Step& s : way) {
    const auto layer = reinterpret_cast<uintptr_t>(s.node ? s.node->model.get() : nullptr);
    h = (h ^ (layer + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2))) * 31 + s.index;
  }
  return h;
}

// The root in the canvas's point space, as the renderer places it.
void placeRoot(cairo_t* cr, double scale, double heightPoints, bool flipped) {
  cairo_scale(cr, scale, scale);
  if (!flipped) {
    cairo_translate(cr, 0, heightPoints);
    cairo_scale(cr, 1, -1);
  }
}

// Pictures cover whole tiles of this many pixels a side.
constexpr int kTile = 32;

// Pictures not used for this many frames are let go.
constexpr uint64_t kUnusedFrames = 120;

}  // namespace

void StillBackdrop::begin(const Node& root, const Image& target, Color background, bool flipped) {
  ++frame_;
  // The list of the last frame's is kept for the next frame to fill.
  movingNow_.clear();
  noteMoving(root, movingNow_);
  if (movingNow_ != moving_ || target.width() != width_ || target.height() != height_ ||
      target.scale() != scale_ || background != background_ || flipped != flipped_)
    pictures_.clear();
  std::swap(moving_, movingNow_);
  width_ = target.width();
  height_ = target.height();
  scale_ = target.scale();
  background_ = background;
  flipped_ = flipped;
  std::erase_if(pictures_, [this](const Picture& p) { return frame_ - p.usedAt > kUnusedFrames; });
}

StillBackdrop::Picture* StillBackdrop::pictureFor(const Way& way, int x0, int y0, int x1, int y1,
                                                  ShadowCache* shadows) {
  // A picture's key is its way, by model layers: held against the way as
  // it is, a part that finds its picture takes nothing from the heap.
  auto sameStep = [](const std::pair<const Layer*, size_t>& k, const Step& s) {
    return k.first == (s.node ? s.node->model.get() : nullptr) && k.second == s.index;
  };
  // The hashes first: the keys of the other pictures are not read.
  const size_t hash = wayHash(way);
  auto it = std::find_if(pictures_.begin(), pictures_.end(), [&](const Picture& p) {
    return p.keyHash == hash && std::equal(p.key.begin(), p.key.end(), way.begin(), way.end(), sameStep);
  });
  if (it != pictures_.end() && it->x <= x0 && it->y <= y0 && it->x + it->pixels.width() >= x1 &&
      it->y + it->pixels.height() >= y1) {
    it->usedAt = frame_;
    return &*it;
  }
  // Drawn anew over the part and what the picture covered before, out to
  // whole tiles of the canvas: a part that grows a little every frame (a
  // sonar ring widening) finds its picture again for a few frames at a time
  // instead of drawing one at each.
  if (it != pictures_.end()) {
    x0 = std::min(x0, it->x), y0 = std::min(y0, it->y);
    x1 = std::max(x1, it->x + it->pixels.width()), y1 = std::max(y1, it->y + it->pixels.height());
    pictures_.erase(it);
  }
  const int tx0 = x0 / kTile * kTile, ty0 = y0 / kTile * kTile;
  const int tx1 = std::min(width_, (x1 + kTile - 1) / kTile * kTile);
  const int ty1 = std::min(height_, (y1 + kTile - 1) / kTile * kTile);
  if (Picture* tiled = drawPicture(way, hash, tx0, ty0, tx1, ty1, shadows)) return tiled;
  // A mask on the way may cut the tiles where it lets the part through:
  // then only what the part needs.
  if (tx0 == x0 && ty0 == y0 && tx1 == x1 && ty1 == y1) return nullptr;
  return drawPicture(way, hash, x0, y0, x1, y1, shadows);
}

StillBackdrop::Picture* StillBackdrop::drawPicture(const Way& way, size_t hash, int x0, int y0, int x1, int y1,
                                                   ShadowCache* shadows) {
  // At most twice the canvas: the pictures used longest ago go first.
  const size_t most = 2 * size_t(width_) * size_t(height_) * 4;
  const size_t adding = size_t(x1 - x0) * size_t(y1 - y0) * 4;
  std::sort(pictures_.begin(), pictures_.end(), [](const Picture& a, const Picture& b) { return a.usedAt > b.usedAt; });
  while (!pictures_.empty() && bytes() + adding > most) pictures_.pop_back();
  Picture& p = pictures_.emplace_back();
  p.key.reserve(way.size());
  for (const Step& s : way) p.key.emplace_back(s.node ? s.node->model.get() : nullptr, s.index);
  p.keyHash = hash;
  p.x = x0;
  p.y = y0;
  p.pixels = Image(x1 - x0, y1 - y0, scale_);
  p.usedAt = frame_;
  cairo_surface_t* surface = cairo::wrap(p.pixels);
  cairo_t* cr = cairo_create(surface);
  cairo_translate(cr, -x0, -y0);
  if (background_.a > 0) {
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo::setColor(cr, background_);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  }
  placeRoot(cr, scale_, height_ / scale_, flipped_);
  const bool drawn = drawBefore(cr, way, 0, shadows);
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  cairo_surface_destroy(surface);
  if (!drawn) {
    pictures_.pop_back();
    return nullptr;
  }
  const uint32_t* px = p.pixels.premultiplied();
  const size_t count = size_t(p.pixels.width()) * size_t(p.pixels.height());
  p.blank = std::all_of(px, px + count, [](uint32_t v) { return v == 0; });
  return &p;
}

bool StillBackdrop::drawPart(cairo_t* cr, Image& target, const Node& root, const Rect& part, ShadowCache* shadows) {
  if (target.width() != width_ || target.height() != height_) return false;
  const Rect r = part.standardized();
  const int x0 = std::clamp(int(std::floor(r.minX())), 0, width_);
  const int y0 = std::clamp(int(std::floor(r.minY())), 0, height_);
  const int x1 = std::clamp(int(std::ceil(r.maxX())), x0, width_);
  const int y1 = std::clamp(int(std::ceil(r.maxY())), y0, height_);
  if (x1 <= x0 || y1 <= y0) return true;
  cairo_save(cr);
  cairo_rectangle(cr, x0, y0, x1 - x0, y1 - y0);
  cairo_clip(cr);
  placeRoot(cr, scale_, height_ / scale_, flipped_);
  Way& way = way_;
  findWay(cr, root, way);
  if (way.empty()) {
    cairo_restore(cr);
    return false;
  }
  Picture* picture = pictureFor(way, x0, y0, x1, y1, shadows);
  if (!picture) {
    cairo_restore(cr);
    return false;
  }
  Picture& p = *picture;
  if (!p.aboveKnown) {
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    noteAbove(way, cairo::affineOf(m), Rect::make(p.x, p.y, p.pixels.width(), p.pixels.height()), p.above);
    p.aboveKnown = true;
  }
  cairo_surface_flush(cairo_get_target(cr));
  const size_t w = size_t(width_), pw = size_t(p.pixels.width());
  for (int y = y0; y < y1; ++y) {
    uint32_t* to = target.premultiplied() + size_t(y) * w + size_t(x0);
    if (p.blank)
      std::fill_n(to, size_t(x1 - x0), 0u);
    else
      std::memcpy(to, p.pixels.premultiplied() + size_t(y - p.y) * pw + size_t(x0 - p.x), size_t(x1 - x0) * 4);
  }
  cairo_surface_mark_dirty_rectangle(cairo_get_target(cr), x0, y0, x1 - x0, y1 - y0);
  drawFrom(cr, way, 0, p.above, shadows);
  cairo_restore(cr);
  return true;
}

void StillBackdrop::forget() {
  pictures_.clear();
  moving_.clear();
  movingNow_ = {};
  way_ = {};
}

size_t StillBackdrop::bytes() const {
  size_t total = 0;
  for (const Picture& p : pictures_) total += size_t(p.pixels.width()) * size_t(p.pixels.height()) * 4;
  return total;
}

}  // namespace gp::render
