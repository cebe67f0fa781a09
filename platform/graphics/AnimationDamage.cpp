#include "platform/graphics/AnimationDamage.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_set>

#include "platform/graphics/cairo/RenderTree.h"

namespace gp {

namespace {

// Whether an animation of the layer (or of its mask) shows a value anywhere
// in (from, to] that it did not show at `from`.
bool changesBetween(const Layer& l, double from, double to) {
  for (const std::string& key : l.animationKeys()) {
    const Animation* a = l.animation(key);
    if (!a) continue;
    double end = a->beginTime + a->activeDuration(Animation::kDefaultDuration);
    if (a->beginTime <= to && end > from) return true;
  }
  if (const auto& mask = l.mask()) {
    if (changesBetween(*mask, from, to)) return true;
    return std::any_of(mask->sublayers().begin(), mask->sublayers().end(),
                       [&](const auto& sub) { return changesBetween(*sub, from, to); });
  }
  return false;
}

bool runsPast(const Layer& l, double t) {
  for (const std::string& key : l.animationKeys())
    if (const Animation* a = l.animation(key); a && a->beginTime + a->activeDuration(Animation::kDefaultDuration) > t)
      return true;
  return false;
}

struct Walk {
  double from, to;
  const FontCatalog& fonts;
  const std::unordered_set<const Layer*>& before;  // animated at the last picture
  std::vector<std::pair<std::weak_ptr<const Layer>, Rect>>& now;
  Rect region;

  // `toRoot` takes the layer's superlayer space to the root's superlayer
  // space; `clip` is what the ancestors let show there, when they cut.
  void visit(const Layer& model, const AffineTransform& toRoot, const std::optional<Rect>& clip) {
    std::shared_ptr<Layer> p = model.presentationCopy(to);
    AffineTransform local = p->transformToSuperlayer().then(toRoot);
    if (changesBetween(model, from, to) || before.count(&model)) {
      render::Node n = render::build(model, to, fonts);
      Rect area = local.applyToRect(n.extents);
      if (clip) area = area.intersection(*clip);
      region = region.united(area);
      if (runsPast(model, to)) now.emplace_back(model.weak_from_this(), area);
      return;  // the subtree is in its extents
    }
    // A layer that does not change and draws nothing draws no sublayer either.
    if (p->hidden || p->opacity <= 0) return;
    std::optional<Rect> inner = clip;
    if (p->masksToBounds) {
      Rect b = local.applyToRect(p->bounds.standardized());
      inner = inner ? inner->intersection(b) : b;
    }
    if (inner && inner->isEmpty()) return;
    AffineTransform below = p->sublayerTransform().then(local);
    for (const auto& sub : model.sublayers()) visit(*sub, below, inner);
  }
};

}  // namespace

Rect AnimationDamage::update(const Layer& root, double t, const Image& target, bool flipped,
                             const FontCatalog& fonts) {
  // The layers that animated keep their places alive for the walk.
  std::vector<std::shared_ptr<const Layer>> alive;
  std::unordered_set<const Layer*> before;
  Rect region;
  for (const Drawn& d : drawn_) {
    region = region.united(d.area);  // what they drew last time goes
    if (auto l = d.layer.lock()) {
      before.insert(l.get());
      alive.push_back(std::move(l));
    }
  }
  std::vector<std::pair<std::weak_ptr<const Layer>, Rect>> now;
  Walk walk{any_ ? lastTime_ : t, t, fonts, before, now, {}};
  walk.visit(root, AffineTransform(), std::nullopt);
  region = region.united(walk.region);
  drawn_.clear();
  for (auto& [layer, area] : now) drawn_.push_back({std::move(layer), area});
  lastTime_ = t;
  any_ = true;

  if (region.isEmpty() || target.isEmpty()) return {};
  const double s = target.scale() > 0 ? target.scale() : 1;
  const double w = target.width(), h = target.height();
  double top = flipped ? region.minY() : target.size().height - region.maxY();
  double bottom = flipped ? region.maxY() : target.size().height - region.minY();
  double x0 = std::clamp(std::floor(region.minX() * s), 0.0, w), x1 = std::clamp(std::ceil(region.maxX() * s), 0.0, w);
  double y0 = std::clamp(std::floor(top * s), 0.0, h), y1 = std::clamp(std::ceil(bottom * s), 0.0, h);
  if (!std::isfinite(x0 + x1 + y0 + y1) || x1 <= x0 || y1 <= y0) return {};
  return Rect::make(x0, y0, x1 - x0, y1 - y0);
}

void AnimationDamage::forget() {
  drawn_.clear();
  any_ = false;
}

}  // namespace gp
