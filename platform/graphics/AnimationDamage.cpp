#include "platform/graphics/AnimationDamage.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string_view>

#include "platform/graphics/AnimationKeyPaths.h"
#include "platform/graphics/ShapeLayer.h"
#include "platform/graphics/StrokeHoles.h"
#include "platform/graphics/cairo/RenderTree.h"

namespace gp {

namespace {

double endOf(const Animation& a) { return a.beginTime + a.activeDuration(Animation::kDefaultDuration); }

// Whether an animation of the layer's mask shows a value anywhere in
// (from, to] that it did not show at `from`.
bool maskChangesBetween(const Layer& l, double from, double to) {
  const auto& mask = l.mask();
  if (!mask) return false;
  auto active = [&](const Layer& m) {
    bool any = false;
    m.forEachAnimation([&](const Animation& a) { any = any || (a.beginTime <= to && endOf(a) > from); });
    return any;
  };
  return active(*mask) || std::any_of(mask->sublayers().begin(), mask->sublayers().end(),
                                      [&](const auto& sub) { return active(*sub); });
}

// Whether an animation of the layer runs after t (with `onlyOf`, one that
// animates that key path; `paths` is room for the key paths).
bool runsPast(const Layer& l, double t, std::string_view onlyOf = {}, std::vector<std::string_view>* paths = nullptr) {
  bool runs = false;
  std::vector<std::string_view> own;
  std::vector<std::string_view>& names = paths ? *paths : own;
  l.forEachAnimation([&](const Animation& a) {
    if (runs || endOf(a) <= t) return;
    if (onlyOf.empty()) {
      runs = true;
      return;
    }
    names.clear();
    a.collectKeyPathViews(names);
    runs = std::find(names.begin(), names.end(), onlyOf) != names.end();
  });
  return runs;
}

// Whether each of the layer's own animations that runs in (since, to]
// animates opacity alone (`paths` is room for the key paths).
bool ownOnlyFadesBetween(const Layer& l, double since, double to, std::vector<std::string_view>& paths) {
  bool fades = true;
  l.forEachAnimation([&](const Animation& a) {
    if (!fades || a.beginTime > to || endOf(a) <= since) return;
    paths.clear();
    a.collectKeyPathViews(paths);
    fades = std::all_of(paths.begin(), paths.end(), [](std::string_view p) { return p == keypath::kOpacity; });
  });
  return fades;
}

// The same for each animation in the tree under `l`, `l` included.
bool onlyFadesBetween(const Layer& l, double since, double to, std::vector<std::string_view>& paths) {
  if (!ownOnlyFadesBetween(l, since, to, paths)) return false;
  if (l.mask() && !onlyFadesBetween(*l.mask(), since, to, paths)) return false;
  return std::all_of(l.animatedSublayers().begin(), l.animatedSublayers().end(),
                     [&](const Layer* sub) { return onlyFadesBetween(*sub, since, to, paths); });
}

// Whether an animation of a layer under `l` (its mask's and sublayers'
// subtrees) runs after t. Only where something animates is looked at: the
// counts of animated layers lead there.
bool subtreeRunsPast(const Layer& l, double t) {
  const auto treeRuns = [t](const Layer& sub) {
    return sub.animatedInSubtree() > 0 && (runsPast(sub, t) || subtreeRunsPast(sub, t));
  };
  if (l.mask() && treeRuns(*l.mask())) return true;
  return std::any_of(l.animatedSublayers().begin(), l.animatedSublayers().end(),
                     [&](const Layer* sub) { return treeRuns(*sub); });
}

// Key paths whose change moves the layer's outline: the corners compare them.
bool movesOutline(std::string_view path) {
  using namespace std::string_view_literals;
  for (std::string_view prefix : {"position"sv, "bounds"sv, "transform"sv, "anchorPoint"sv})
    if (path.starts_with(prefix)) return true;
  return false;
}

// Numbers that are lengths in points (a glow's radius, a line's width): they
// draw alike within `pixel`, as points do, not within a colour step.
bool isLength(std::string_view path) {
  using namespace std::string_view_literals;
  for (std::string_view name : {"shadowRadius"sv, "cornerRadius"sv, "borderWidth"sv, "lineWidth"sv, "fontSize"sv})
    if (path == name) return true;
  return false;
}

// Whether two values of an animated property would draw alike: points and
// lengths within `pixel` points, colours and other numbers within a step the
// eye cannot see; other kinds only when equal.
bool drawAlike(const AnimationValue& a, const AnimationValue& b, double pixel, bool length) {
  if (a.index() != b.index()) return false;
  // A slow fade or pulse steps by about four levels of 255 a frame at most:
  // it draws when it moved that far, not at every frame.
  constexpr double kStep = 1.0 / 64;
  auto near = [](double x, double y, double e) { return std::abs(x - y) <= e; };
  if (auto* x = std::get_if<double>(&a)) return near(*x, std::get<double>(b), length ? pixel : kStep);
  if (auto* c = std::get_if<Color>(&a)) {
    const Color& d = std::get<Color>(b);
    return near(c->r, d.r, kStep) && near(c->g, d.g, kStep) && near(c->b, d.b, kStep) && near(c->a, d.a, kStep);
  }
  if (auto* p = std::get_if<Point>(&a))
    return near(p->x, std::get<Point>(b).x, pixel) && near(p->y, std::get<Point>(b).y, pixel);
  if (auto* z = std::get_if<Size>(&a))
    return near(z->width, std::get<Size>(b).width, pixel) && near(z->height, std::get<Size>(b).height, pixel);
  return a == b;
}

// The media time before which, from t on, the layer's animations show what
// they show at t (with `throughRests`, through rests of their values too);
// t when one may show something else at once.
double restsUntil(const Layer& l, double t, bool throughRests) {
  double until = std::numeric_limits<double>::infinity();
  l.forEachAnimation([&](const Animation& a) {
    if (until > t) until = std::min(until, a.showsSameUntil(t, throughRests));
  });
  return until;
}

enum class Motion { None, Resting, Moving };

// How the layer's own animations changed what it shows between `since` and
// `to` (`shown`: its presentation at `to`): not at all (none ran), too
// little to draw, or enough. `before` is its presentation at `since`: the
// one it was drawn as, when given, else made here and handed back in `made`.
Motion motionOf(const Layer& model, const Layer& shown, double since, double to, double pixel,
                const Layer* before, std::shared_ptr<const Layer>& made, std::vector<std::string_view>& paths) {
  const auto active = [&](const Animation& a) { return a.beginTime <= to && endOf(a) > since; };
  bool any = false;
  model.forEachAnimation([&](const Animation& a) { any = any || active(a); });
  if (maskChangesBetween(model, since, to)) return Motion::Moving;
  if (!any) return Motion::None;
  if (since >= to) return Motion::Moving;  // nothing to compare with
  if (!before) {
    made = model.presentationCopy(since);
    before = made.get();
  }
  const AffineTransform t0 = before->transformToSuperlayer(), t1 = shown.transformToSuperlayer();
  const Rect b0 = before->bounds.standardized(), b1 = shown.bounds.standardized();
  for (auto [x0, y0, x1, y1] : {std::array{b0.minX(), b0.minY(), b1.minX(), b1.minY()},
                                std::array{b0.maxX(), b0.minY(), b1.maxX(), b1.minY()},
                                std::array{b0.minX(), b0.maxY(), b1.minX(), b1.maxY()},
                                std::array{b0.maxX(), b0.maxY(), b1.maxX(), b1.maxY()}}) {
    const Point p = t0.apply({x0, y0}), q = t1.apply({x1, y1});
    if (std::abs(p.x - q.x) > pixel || std::abs(p.y - q.y) > pixel) return Motion::Moving;
  }
  bool moving = false;
  model.forEachAnimation([&](const Animation& a) {
    if (moving || !active(a)) return;
    paths.clear();
    a.collectKeyPathViews(paths);
    for (std::string_view path : paths) {
      if (movesOutline(path)) continue;
      std::optional<AnimationValue> v0 = before->value(path), v1 = shown.value(path);
      if (!v0 || !v1 || !drawAlike(*v0, *v1, pixel, isLength(path))) {
        moving = true;
        return;
      }
    }
  });
  return moving ? Motion::Moving : Motion::Resting;
}

using Drawn = AnimationDamage::Drawn;
using Area = AnimationDamage::Part;

struct Walk {
  double last, to;
  double pixel;  // half a target pixel, in points
  const FontCatalog& fonts;
  // The layers that animated at the last picture, with where and when they
  // were drawn, by address; each visited one is met, what is not went out
  // of sight.
  std::vector<AnimationDamage::Before>& before;
  // The layers `before` names whose subtrees no longer animate, and every
  // layer holding one of them, by address: a subtree that animates is walked
  // anyway.
  const std::vector<const Layer*>& holdsBefore;
  std::vector<Drawn>& now;
  std::vector<Area>& areas;
  // The presentations at `to` made on the way, for the renderer.
  FramePresentations& made;
  std::vector<std::string_view>& paths;  // room for key paths
  StrokeHoles& holes;
  // Nothing but animations changed since the last walk: the subtrees it
  // built may be brought up to date.
  bool onlyAnimations;
  bool animates = false;
  // Whether every animation of the tree that ran in (last, to] animates
  // opacity alone, found on the way: what the walk passes by (masks, and
  // what lies below a layer it does not go under) is looked at apart. Set
  // false to begin with where the question is not asked.
  bool fades;

  // Takes the subtree under `model` into `fades`: its mask's, and with
  // `sublayers` those of its sublayers, where the walk does not go.
  void fadesUnder(const Layer& model, bool sublayers) {
    if (!fades) return;
    if (model.mask() && !onlyFadesBetween(*model.mask(), last, to, paths)) {
      fades = false;
      return;
    }
    if (!sublayers) return;
    for (const Layer* sub : model.animatedSublayers())
      if (!onlyFadesBetween(*sub, last, to, paths)) {
        fades = false;
        return;
      }
  }

  // Where the layer's subtree draws at time t, in the root's superlayer space.
  // `shown`: the layer's presentation at t, when already made. `keep`, when
  // given, holds the subtree as built by the last walk (brought up to date
  // when it may be) and takes it as built now.
  Area areaAt(const Layer& model, double t, const AffineTransform& toRoot, const std::optional<Rect>& clip,
              std::shared_ptr<const Layer> shown = nullptr, std::shared_ptr<render::Node>* keep = nullptr) {
    std::shared_ptr<render::Node> built;
    if (keep && *keep && onlyAnimations && (*keep)->model.get() == &model) {
      built = std::move(*keep);
      render::refresh(*built, t, fonts, &made);
    } else {
      built = std::make_shared<render::Node>(render::build(model, t, fonts, std::move(shown)));
    }
    const render::Node& n = *built;
    const AffineTransform toRootHere = n.layer->transformToSuperlayer().then(toRoot);
    Rect area = toRootHere.applyToRect(n.extents);
    Rect hole;
    if (toRootHere.b == 0 && toRootHere.c == 0) hole = toRootHere.applyToRect(holes.of(*n.layer));
    if (keep) *keep = std::move(built);
    return {clip ? area.intersection(*clip) : area, hole};
  }

  // Notes that the layer, drawn as `note` has it and showing `shown` at
  // `to`, shows that until `until` (none when not later).
  void noteRest(Drawn& note, const Layer& model, const std::shared_ptr<const Layer>& shown, double until) const {
    note.resting = nullptr;
    if (until <= to || model.mask()) return;
    note.resting = shown;
    note.restFrom = to;
    note.restUntil = until;
    note.animationsSeen = model.animationChanges();
  }

  // `toRoot` takes the layer's superlayer space to the root's superlayer
  // space; `clip` is what the ancestors let show there, when they cut.
  void visit(const Layer& model, const AffineTransform& toRoot, const std::optional<Rect>& clip) {
    // Nothing below animates now or did at the last picture: the subtree
    // draws as it did, and is not walked.
    const bool holds =
        !holdsBefore.empty() && std::binary_search(holdsBefore.begin(), holdsBefore.end(), &model);
    if (model.animatedInSubtree() == 0 && !holds) return;
    const bool animated = model.hasAnimations();
    if (fades && animated) fades = ownOnlyFadesBetween(model, last, to, paths);
    // Met here, its note is this walk's to move from.
    Drawn* was = nullptr;
    auto it = std::lower_bound(before.begin(), before.end(), &model,
                               [](const AnimationDamage::Before& b, const Layer* l) { return b.layer < l; });
    if (it != before.end() && it->layer == &model && !it->met) {
      was = it->drawn;
      it->met = true;
    }
    // At rest since its last picture and still: it shows as it showed then,
    // and is drawn as it was. Not where its mask may animate, nor after a
    // change of the tree (it may have moved the layer, or its animations).
    const bool rests = was && was->resting && animated && onlyAnimations && !model.mask() &&
                       was->restFrom <= to && to < was->restUntil &&
                       was->animationsSeen == model.animationChanges();
    // A layer without animations shows its model values; one with them, its
    // presentation, made here once for the frame.
    std::shared_ptr<const Layer> copy;
    if (rests) {
      copy = was->resting;
      made.add(model, copy);
    } else if (animated) {
      copy = model.presentationCopy(to);
      made.add(model, copy);
    }
    const Layer& p = copy ? *copy : model;
    // A layer that shows nothing now draws nothing, nor does its subtree,
    // until its own opacity or hiding changes; what it drew goes.
    AffineTransform local = p.transformToSuperlayer().then(toRoot);
    if (p.hidden || p.opacity <= 0) {
      if (was) areas.push_back({was->area, was->hole});
      // Only its hiding, or its opacity when that alone keeps it unseen, can
      // show it; scrolled out of sight (its bounds and a glow's reach cut
      // away), not even that.
      const double reach = 2 * p.shadowRadius + p.borderWidth + 8;
      const bool cutAway = clip && local.applyToRect(p.bounds.standardized().insetBy(-reach, -reach))
                                       .intersection(*clip)
                                       .isEmpty();
      if (!cutAway && (runsPast(model, to, "hidden", &paths) || (!p.hidden && runsPast(model, to, "opacity", &paths))))
        animates = true;
      fadesUnder(model, true);
      return;
    }
    const double since = was ? was->time : last;
    // As it showed when drawn last: kept from then when it was drawn, else
    // made here (`then`).
    std::shared_ptr<const Layer> then;
    // One without animations of its own or of its mask (a holder on the
    // way to what moves) moved by none.
    const Motion motion = rests                          ? Motion::Resting
                          : !animated && !model.mask() ? Motion::None
                                                       : motionOf(model, p, since, to, pixel,
                                                                  was ? was->shown.get() : nullptr, then, paths);
    if (motion == Motion::Moving || (motion == Motion::None && was)) {
      // What it drew goes (where it was drawn last, or as it showed then),
      // what it draws now comes.
      areas.push_back(was ? Area{was->area, was->hole} : areaAt(model, since, toRoot, clip, std::move(then)));
      std::shared_ptr<render::Node> built = was ? std::move(was->built) : nullptr;
      Area area = areaAt(model, to, toRoot, clip, copy, &built);
      const bool runs = runsPast(model, to);
      if (!area.area.isEmpty()) {
        areas.push_back(area);
        if (runs || subtreeRunsPast(model, to)) animates = true;
      }
      if (runs) {
        now.push_back({model.weak_from_this(), area.area, to, area.hole, copy, std::move(built)});
        // Drawn as it shows now, it rests while that lasts: on a rate, the
        // pictures between two of its ticks (a frame clock at 60 a second
        // draws a motion at 20 at two or three frames of each tick).
        noteRest(now.back(), model, copy, restsUntil(model, to, false));
      }
      fadesUnder(model, true);
      return;  // the subtree is in its extents
    }
    bool seen = true;
    const bool runs = animated && runsPast(model, to);
    if (motion == Motion::Resting && runs) {
      // Drawn as it was: it keeps the place and time it was drawn at. One
      // its ancestors cut away (scrolled out of sight) keeps nothing drawing.
      if (was) {
        now.push_back(std::move(*was));
      } else {
        const Area area = areaAt(model, since, toRoot, clip, then);
        now.push_back({model.weak_from_this(), area.area, since, area.hole, then});
      }
      Drawn& note = now.back();
      // Noted out of sight, it may have been scrolled into sight since (a
      // whole picture drew it there).
      if (note.area.isEmpty()) {
        const Area area = areaAt(model, to, toRoot, clip, copy);
        note.area = area.area;
        note.hole = area.hole;
      }
      // How long it rests on, found once for the rest.
      if (!rests) noteRest(note, model, copy, restsUntil(model, to, true));
      seen = !note.area.isEmpty();
      if (seen) animates = true;
    } else if (clip && runs) {
      // One between its runs, or not begun, waits for its next picture only where it shows.
      seen = !areaAt(model, to, toRoot, clip, copy).area.isEmpty();
    }
    std::optional<Rect> inner = clip;
    if (p.masksToBounds) {
      Rect b = local.applyToRect(p.bounds.standardized());
      inner = inner ? inner->intersection(b) : b;
    }
    if (inner && inner->isEmpty()) {
      fadesUnder(model, true);
      return;
    }
    fadesUnder(model, false);  // the sublayers that animate are walked
    // An animation that begins later changes the picture then.
    if (seen && runs) animates = true;
    AffineTransform below = p.sublayerTransform().then(local);
    // Only the sublayers that animate lead anywhere, unless one that
    // animated at the last picture (and no longer does) lies below.
    if (holds) {
      for (const auto& sub : model.sublayers()) visit(*sub, below, inner);
    } else {
      for (const Layer* sub : model.animatedSublayers()) visit(*sub, below, inner);
    }
  }
};

// A rectangle of the root's superlayer space in whole target pixels, rows
// from the top, inside the target; empty when it misses.
Rect toPixels(const Rect& r, const Image& target, bool flipped) {
  const double s = target.scale() > 0 ? target.scale() : 1;
  const double w = target.width(), h = target.height();
  double top = flipped ? r.minY() : target.size().height - r.maxY();
  double bottom = flipped ? r.maxY() : target.size().height - r.minY();
  double x0 = std::clamp(std::floor(r.minX() * s), 0.0, w), x1 = std::clamp(std::ceil(r.maxX() * s), 0.0, w);
  double y0 = std::clamp(std::floor(top * s), 0.0, h), y1 = std::clamp(std::ceil(bottom * s), 0.0, h);
  if (!std::isfinite(x0 + x1 + y0 + y1) || x1 <= x0 || y1 <= y0) return {};
  return Rect::make(x0, y0, x1 - x0, y1 - y0);
}

// The whole target pixels inside a rectangle of the root's superlayer space.
Rect wholePixelsWithin(const Rect& r, const Image& target, bool flipped) {
  const double s = target.scale() > 0 ? target.scale() : 1;
  double top = flipped ? r.minY() : target.size().height - r.maxY();
  double bottom = flipped ? r.maxY() : target.size().height - r.minY();
  double x0 = std::ceil(r.minX() * s), x1 = std::floor(r.maxX() * s);
  double y0 = std::ceil(top * s), y1 = std::floor(bottom * s);
  if (!std::isfinite(x0 + x1 + y0 + y1) || x1 <= x0 || y1 <= y0) return {};
  return Rect::make(x0, y0, x1 - x0, y1 - y0);
}

// Rectangles this close are one put and one pass of drawing: the few
// pixels between them cost less than a request of their own.
constexpr double kNearlyTouching = 2;

double area(const Rect& r) { return r.width() * r.height(); }

// Overlapping, or so near that joining them adds no more than a thin seam:
// the sides of a ring touch at its corners and stay apart.
bool nearlyTouch(const Rect& a, const Rect& b) {
  const double g = kNearlyTouching;
  if (!(a.minX() <= b.maxX() + g && b.minX() <= a.maxX() + g && a.minY() <= b.maxY() + g &&
        b.minY() <= a.maxY() + g))
    return false;
  const Rect both = a.intersection(b);
  if (both.width() > 0 && both.height() > 0) return true;
  const double added = area(a.united(b)) - area(a) - area(b);
  return added <= g * std::max({a.width(), a.height(), b.width(), b.height()});
}

}  // namespace

std::vector<Rect> joinOverlapping(std::vector<Rect> rects, size_t most) {
  std::erase_if(rects, [](const Rect& r) { return r.isEmpty(); });
  // Join what overlaps or nearly touches until nothing does: always the
  // first such pair in order, the second joined into the first. After a
  // join only the grown rectangle can touch anew, so the pairs before it
  // that did not touch are not looked at again: first those it now touches
  // before it (the earliest one takes it), then the pairs from it on.
  const auto erase = [&](size_t k) { rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(k)); };
  for (size_t at = 0, with = 1; at < rects.size();) {
    if (with >= rects.size()) {
      ++at, with = at + 1;
      continue;
    }
    if (!nearlyTouch(rects[at], rects[with])) {
      ++with;
      continue;
    }
    rects[at] = rects[at].united(rects[with]);
    erase(with);
    for (size_t a = 0; a < at;) {
      if (!nearlyTouch(rects[a], rects[at])) {
        ++a;
        continue;
      }
      rects[a] = rects[a].united(rects[at]);
      erase(at);
      at = a, a = 0;
    }
    with = at + 1;
  }
  // Too many: join the pair that costs the least, which may then overlap others.
  while (rects.size() > std::max<size_t>(most, 1)) {
    size_t bi = 0, bj = 1;
    double best = std::numeric_limits<double>::infinity();
    for (size_t i = 0; i < rects.size(); ++i)
      for (size_t j = i + 1; j < rects.size(); ++j) {
        double cost = area(rects[i].united(rects[j])) - area(rects[i]) - area(rects[j]);
        if (cost < best) best = cost, bi = i, bj = j;
      }
    rects[bi] = rects[bi].united(rects[bj]);
    rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(bj));
    const size_t keep = rects.size();
    rects = joinOverlapping(std::move(rects), keep);
  }
  return rects;
}

Rect AnimationDamage::update(const Layer& root, double t, const Image& target, bool flipped,
                             const FontCatalog& fonts, bool onlyAnimationsChanged) {
  presentations_.begin(t);
  // The layers that animated keep their places alive for the walk.
  std::vector<std::shared_ptr<const Layer>>& alive = alive_;
  std::vector<Before>& before = before_;
  std::vector<Area>& areas = parts_;
  alive.clear();
  before.clear();
  areas.clear();
  // The notes stay where they are for the walk, which moves from them what
  // it keeps; the look-up entries name them.
  was_.clear();
  was_.swap(drawn_);
  for (Drawn& d : was_) {
    if (auto l = d.layer.lock()) {
      before.push_back({l.get(), &d});
      alive.push_back(std::move(l));
    } else {
      areas.push_back({d.area, d.hole});  // gone from the tree: what it drew goes
    }
  }
  // A walk notes each layer once; should one come twice, one note serves.
  std::sort(before.begin(), before.end(), [](const Before& a, const Before& b) { return a.layer < b.layer; });
  before.erase(std::unique(before.begin(), before.end(),
                           [](const Before& a, const Before& b) { return a.layer == b.layer; }),
               before.end());
  std::vector<Drawn>& now = now_;
  now.clear();
  const double scale = target.scale() > 0 ? target.scale() : 1;
  // A layer whose subtree still animates is on the walk's way; one whose
  // animations all ended is reached through the layers holding it.
  std::vector<const Layer*>& holders = holders_;
  holders.clear();
  for (const Before& b : before) {
    if (b.layer->animatedInSubtree() > 0) continue;
    for (std::shared_ptr<const Layer> l = b.layer->shared_from_this(); l;) {
      holders.push_back(l.get());
      std::shared_ptr<const Layer> up = l->superlayer();
      l = up ? up : l->maskedLayer();
    }
  }
  std::sort(holders.begin(), holders.end());
  holders.erase(std::unique(holders.begin(), holders.end()), holders.end());
  Walk walk{any_ ? lastTime_ : t, t, 0.5 / scale, fonts, before, holders, now, areas,
            presentations_, paths_, holes_, onlyAnimationsChanged && any_, false, any_ && lastTime_ < t};
  walk.visit(root, AffineTransform(), std::nullopt);
  onlyFades_ = walk.fades;
  presentations_.seal();
  // Out of the walk's sight (under a layer that is drawn whole, or cut away):
  // what they drew goes.
  for (const Before& b : before)
    if (!b.met) areas.push_back({b.drawn->area, b.drawn->hole});
  before.clear();
  was_.clear();
  drawn_.swap(now);
  now.clear();
  alive.clear();
  lastTime_ = t;
  any_ = true;
  animates_ = walk.animates;

  rects_.clear();
  if (target.isEmpty()) return {};
  for (const Area& a : areas) {
    const Rect all = toPixels(a.area, target, flipped);
    // A bracket's hole runs on past what it draws: what of it lies there.
    const Rect hole = a.hole.isEmpty() ? Rect{} : wholePixelsWithin(a.hole, target, flipped).intersection(all);
    // A ring's sides: top and bottom across, left and right between them.
    if (hole.isEmpty()) {
      rects_.push_back(all);
      continue;
    }
    rects_.push_back(Rect::make(all.minX(), all.minY(), all.width(), hole.minY() - all.minY()));
    rects_.push_back(Rect::make(all.minX(), hole.maxY(), all.width(), all.maxY() - hole.maxY()));
    rects_.push_back(Rect::make(all.minX(), hole.minY(), hole.minX() - all.minX(), hole.height()));
    rects_.push_back(Rect::make(hole.maxX(), hole.minY(), all.maxX() - hole.maxX(), hole.height()));
  }
  rects_ = joinOverlapping(std::move(rects_), kMaxRects);
  Rect bounds;
  for (const Rect& r : rects_) bounds = bounds.united(r);
  return bounds;
}

void AnimationDamage::forget() {
  drawn_.clear();
  presentations_.begin(std::numeric_limits<double>::quiet_NaN());
  rects_.clear();
  any_ = false;
  animates_ = false;
  onlyFades_ = false;
}

}  // namespace gp
