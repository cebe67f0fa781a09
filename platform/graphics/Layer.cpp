/*
 * Keeps a tree of layers with their geometry, masks and animations, and works out what they show
 * at a given time and which one lies under a point. Ownership runs downwards through sublayers_
 * and mask_; the links back up, superlayer_ and maskOwner_, are weak. The methods that insert a
 * layer ask canAdopt first and then go through adopt, which takes the layer out of its old
 * superlayer. Changes to the tree or the animations also pass through countAnimated, so each
 * holder knows how many animated layers it has below. Presentation works on copies and leaves the
 * tree as it is.
 */
#include "platform/graphics/Layer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace gp {

// Layers have to be owned by a shared_ptr, since adopt, setMask and hitTest take weak or shared
// pointers from `this`.
std::shared_ptr<Layer> Layer::create() { return std::shared_ptr<Layer>(new Layer()); }

// Only the LayerProperties part is copied; the enable_shared_from_this base starts fresh, so the
// copy gets an owner of its own.
Layer::Layer(const Layer& other, CopyTag) : LayerProperties(other), std::enable_shared_from_this<Layer>() {}

std::shared_ptr<Layer> Layer::copyProperties() const {
  return copyInOneAllocation(*this);
}

// Geometry ------------------------------------------------------------------

AffineTransform Layer::transformToSuperlayer() const {
  // anchorPoint is a fraction of the bounds: 0.5, 0.5 in bounds of 100 × 50 at the origin is the
  // point (50, 25). That point lands on `position`.
  Point anchor{bounds.origin.x + anchorPoint.x * bounds.size.width,
               bounds.origin.y + anchorPoint.y * bounds.size.height};
  // Most layers are not turned: the same numbers as the products below,
  // without them (every frame places each moving layer and its holders).
  if (transform.isIdentity()) return AffineTransform::translation(-anchor.x + position.x, -anchor.y + position.y);
  // The order matters: the anchor moves to the origin first, so `transform` turns and scales about
  // it, and only then does the layer move to its position.
  return AffineTransform::translation(-anchor.x, -anchor.y)
      .then(transform)
      .then(AffineTransform::translation(position.x, position.y));
}

AffineTransform Layer::sublayerTransform() const {
  if (!geometryFlipped) return {};
  // Maps y to minY + maxY - y, so the bounds land on themselves: with bounds from 10 to 110, y =
  // 10 becomes 110.
  return AffineTransform(1, 0, 0, -1, 0, bounds.minY() + bounds.maxY());
}

Rect Layer::frame() const { return transformToSuperlayer().applyToRect(bounds); }

// Solves for the position that puts the anchor where the frame needs it: frame (10, 20, 100, 50)
// with anchor 0.5, 0.5 gives position (60, 45). bounds.origin stays, and `transform` is not
// considered, so frame() gives the same rectangle back only while that is the identity.
void Layer::setFrame(const Rect& r) {
  Rect f = r.standardized();
  bounds.size = f.size;
  position = {f.origin.x + anchorPoint.x * f.size.width, f.origin.y + anchorPoint.y * f.size.height};
}

Path Layer::boundsShape() const {
  if (cornerRadius <= 0 || maskedCorners == 0) return Path::rect(bounds);
  return Path::roundedRect(bounds, cornerRadius, maskedCorners, cornerCurve);
}

// Tree ----------------------------------------------------------------------

bool Layer::canAdopt(const std::shared_ptr<Layer>& layer) const {
  // Taking in itself or one of its own superlayers would close a ring of owning pointers.
  if (!layer || layer.get() == this) return false;
  return !isDescendantOf(*layer);
}

// Callers have asked canAdopt, and `index` counts the sublayers as they are once `layer` has left
// its old place.
void Layer::adopt(const std::shared_ptr<Layer>& layer, size_t index) {
  std::shared_ptr<Layer> keep = layer;  // survives leaving its old superlayer
  keep->removeFromSuperlayer();
  // Clamped after the removal, which may have shortened this very list.
  index = std::min(index, sublayers_.size());
  sublayers_.insert(sublayers_.begin() + static_cast<std::ptrdiff_t>(index), keep);
  ++sublayerChanges_;
  keep->superlayer_ = weak_from_this();
  if (keep->animatedInSubtree_) {
    // Listed here because countAnimated starts at this layer and updates lists only further up.
    // The layer must already be in sublayers_, where its place is looked up.
    noteAnimatedSublayer(keep.get(), true);
    countAnimated(static_cast<std::ptrdiff_t>(keep->animatedInSubtree_));
  }
}

// Adds delta to this layer and every holder above it, crossing from a mask to the layer it masks.
// A superlayer's list changes only when a count leaves or reaches zero: going from 0 to 2 lists
// the layer, going from 2 to 3 does not.
void Layer::countAnimated(std::ptrdiff_t delta) {
  if (delta == 0) return;
  for (Layer* l = this; l;) {
    const bool was = l->animatedInSubtree_ > 0;
    l->animatedInSubtree_ = static_cast<size_t>(static_cast<std::ptrdiff_t>(l->animatedInSubtree_) + delta);
    std::shared_ptr<Layer> up = l->superlayer_.lock();
    if (up && was != (l->animatedInSubtree_ > 0)) up->noteAnimatedSublayer(l, !was);
    if (!up) up = l->maskOwner_.lock();
    // The holder outlives this walk: it holds the layer below it.
    l = up.get();
  }
}

void Layer::noteAnimatedSublayer(Layer* sub, bool animated) {
  std::vector<Layer*>& listed = animatedSublayers_;
  // Erased first in either case, so a layer is not listed twice.
  std::erase(listed, sub);
  if (!animated) return;
  // After each listed one that comes before it among the sublayers: the
  // list keeps their order, so a walk through it meets them as a walk
  // through all of them would.
  size_t at = 0;
  for (const auto& l : sublayers_) {
    if (l.get() == sub) break;
    // With sublayers A, B, C, D and A, D listed, adding C passes A only, so C goes in at 1 and the
    // list reads A, C, D.
    if (at < listed.size() && listed[at] == l.get()) ++at;
  }
  listed.insert(listed.begin() + static_cast<std::ptrdiff_t>(at), sub);
}

// `had` is hasAnimations() from before the change. A layer counts once however many animations it
// has, so only the first to come and the last to go alter the counts.
void Layer::noteAnimationsChanged(bool had, bool changed) {
  if (changed) ++animationChanges_;
  if (had != hasAnimations()) countAnimated(had ? -1 : 1);
}

bool Layer::addSublayer(std::shared_ptr<Layer> layer) {
  if (!canAdopt(layer)) return false;
  adopt(layer, SIZE_MAX);  // clamped to the end
  return true;
}

bool Layer::insertSublayer(std::shared_ptr<Layer> layer, size_t index) {
  if (!canAdopt(layer)) return false;
  // Removing the layer first may shift the requested index.
  if (layer->superlayer().get() == this) {
    // With A, B, C, moving A to index 2 means in front of C; once A is out that is index 1, giving
    // B, A, C.
    auto it = std::find(sublayers_.begin(), sublayers_.end(), layer);
    if (static_cast<size_t>(it - sublayers_.begin()) < index) --index;
  }
  adopt(layer, index);
  return true;
}

namespace {
std::optional<size_t> indexOf(const std::vector<std::shared_ptr<Layer>>& v, const Layer* l) {
  for (size_t i = 0; i < v.size(); ++i)
    if (v[i].get() == l) return i;
  return std::nullopt;
}
}  // namespace

bool Layer::insertSublayerBelow(std::shared_ptr<Layer> layer, const Layer* sibling) {
  if (!canAdopt(layer)) return false;
  if (layer.get() == sibling) return true;
  std::shared_ptr<Layer> keep = layer;
  // Taken out before the sibling is looked up, so the index found needs no correction. An unknown
  // sibling puts the layer at the very back.
  keep->removeFromSuperlayer();
  adopt(keep, indexOf(sublayers_, sibling).value_or(0));
  return true;
}

bool Layer::insertSublayerAbove(std::shared_ptr<Layer> layer, const Layer* sibling) {
  if (!canAdopt(layer)) return false;
  if (layer.get() == sibling) return true;
  std::shared_ptr<Layer> keep = layer;
  keep->removeFromSuperlayer();
  std::optional<size_t> i = indexOf(sublayers_, sibling);
  // An unknown sibling puts the layer at the front, the opposite end from insertSublayerBelow.
  adopt(keep, i ? *i + 1 : sublayers_.size());
  return true;
}

bool Layer::replaceSublayer(const Layer* old, std::shared_ptr<Layer> replacement) {
  std::optional<size_t> i = indexOf(sublayers_, old);
  if (!i || !canAdopt(replacement)) return false;
  if (replacement.get() == old) return true;
  // Keeps the old layer alive through the exchange, as sublayers_ may hold its only owner.
  std::shared_ptr<Layer> gone = sublayers_[*i];
  gone->removeFromSuperlayer();
  std::shared_ptr<Layer> keep = replacement;
  keep->removeFromSuperlayer();
  adopt(keep, std::min(*i, sublayers_.size()));
  return true;
}

void Layer::removeFromSuperlayer() {
  std::shared_ptr<Layer> parent = superlayer_.lock();
  superlayer_.reset();
  if (!parent) return;
  auto& v = parent->sublayers_;
  auto it = std::find_if(v.begin(), v.end(), [this](const auto& l) { return l.get() == this; });
  if (it == v.end()) return;
  // The erase may drop the last owner of this layer: read it before.
  const auto animated = static_cast<std::ptrdiff_t>(animatedInSubtree_);
  // countAnimated below starts at the parent and would not remove this entry. The list holds bare
  // pointers, so the entry has to go before the layer can.
  if (animated) parent->noteAnimatedSublayer(this, false);
  v.erase(it);
  ++parent->sublayerChanges_;
  parent->countAnimated(-animated);
}

void Layer::removeAllSublayers() {
  std::ptrdiff_t gone = 0;
  for (auto& l : sublayers_) {
    // Others may still own the sublayer, so its link back must not go on naming this layer.
    l->superlayer_.reset();
    gone += static_cast<std::ptrdiff_t>(l->animatedInSubtree_);
  }
  sublayers_.clear();
  animatedSublayers_.clear();
  ++sublayerChanges_;
  // One walk up for the sum of all the sublayers, instead of one for each.
  countAnimated(-gone);
}

void Layer::setMask(std::shared_ptr<Layer> mask) {
  // A mask that is this layer or one of its superlayers is ignored without notice; null clears the
  // mask.
  if (mask && (mask.get() == this || isDescendantOf(*mask))) return;
  if (mask) mask->removeFromSuperlayer();
  if (mask_ && mask_->maskOwner_.lock().get() == this) {
    mask_->maskOwner_.reset();
    // The old mask's count goes before the new one's comes, so setting the same mask again leaves
    // the totals as they were.
    countAnimated(-static_cast<std::ptrdiff_t>(mask_->animatedInSubtree_));
  }
  mask_ = std::move(mask);
  ++sublayerChanges_;
  if (mask_) {
    mask_->maskOwner_ = weak_from_this();
    countAnimated(static_cast<std::ptrdiff_t>(mask_->animatedInSubtree_));
  }
}

// Looks at direct sublayers only; with equal names the first one wins.
std::shared_ptr<Layer> Layer::sublayerNamed(std::string_view layerName) const {
  for (const auto& l : sublayers_)
    if (l->name == layerName) return l;
  return nullptr;
}

// Depth first: a sublayer's whole subtree is searched before its next sibling. Masks are not
// searched.
std::shared_ptr<Layer> Layer::findLayer(std::string_view layerName) const {
  for (const auto& l : sublayers_) {
    if (l->name == layerName) return l;
    if (auto found = l->findLayer(layerName)) return found;
  }
  return nullptr;
}

// A layer is not its own descendant, and the walk does not pass from a mask to its owner.
bool Layer::isDescendantOf(const Layer& ancestor) const {
  for (auto p = superlayer_.lock(); p; p = p->superlayer_.lock())
    if (p.get() == &ancestor) return true;
  return false;
}

// Animations -------------------------------------------------------------------

void Layer::addAnimation(const Animation& animation, std::string key, double now) {
  // A clone, so that setting beginTime below does not touch the caller's animation.
  std::shared_ptr<Animation> copy = animation.clone();
  if (copy->beginTime == 0) copy->beginTime = now;
  const bool had = hasAnimations();
  // One animation per key: the new one replaces the old and goes to the end, so presentationCopy
  // applies it last.
  std::erase_if(animations_, [&](const AnimationEntry& e) { return e.key == key; });
  animations_.push_back({std::move(key), std::move(copy)});
  noteAnimationsChanged(had);
}

void Layer::removeAnimation(std::string_view key) {
  const bool had = hasAnimations();
  const size_t gone = std::erase_if(animations_, [&](const AnimationEntry& e) { return e.key == key; });
  // Removing an unknown key does not count as a change.
  noteAnimationsChanged(had, gone > 0);
}

void Layer::removeAllAnimations() {
  const bool had = hasAnimations();
  animations_.clear();
  noteAnimationsChanged(had, had);
}

// The pointer is good only while the entry stays; sharedAnimation gives one that outlasts its
// removal.
const Animation* Layer::animation(std::string_view key) const {
  for (const auto& e : animations_)
    if (e.key == key) return e.animation.get();
  return nullptr;
}

std::shared_ptr<const Animation> Layer::sharedAnimation(std::string_view key) const {
  for (const auto& e : animations_)
    if (e.key == key) return e.animation;
  return nullptr;
}

std::vector<std::string> Layer::animationKeys() const {
  std::vector<std::string> keys;
  for (const auto& e : animations_) keys.push_back(e.key);
  return keys;
}

size_t Layer::removeFinishedAnimations(double now) {
  const bool had = hasAnimations();
  const size_t gone = std::erase_if(animations_, [now](const AnimationEntry& e) {
    const Animation& a = *e.animation;
    // The end itself counts as finished: begun at 2 with an active duration of 0.5, an animation
    // goes at now = 2.5.
    return a.removedOnCompletion && a.beginTime + a.activeDuration(0) <= now;
  });
  noteAnimationsChanged(had, gone > 0);
  return gone;
}

// Presentation -----------------------------------------------------------------

std::shared_ptr<Layer> Layer::presentationCopy(double t) const {
  std::shared_ptr<Layer> copy = copyProperties();
  // Applied in list order to the same copy, so each animation finds what the earlier ones left.
  for (const auto& e : animations_) e.animation->apply(*copy, t, 0, true);
  return copy;
}

std::shared_ptr<Layer> Layer::presentation(double t) const {
  std::shared_ptr<Layer> copy = presentationCopy(t);
  // The sublayers added are themselves fresh copies, so addSublayer takes nothing out of the real
  // tree.
  for (const auto& l : sublayers_) copy->addSublayer(l->presentation(t));
  if (mask_) copy->setMask(mask_->presentation(t));
  return copy;
}

std::optional<AnimationValue> Layer::presentationValue(std::string_view keyPath, double t) const {
  return presentationCopy(t)->value(keyPath);
}

// Hit testing ------------------------------------------------------------------

std::shared_ptr<Layer> Layer::hitTest(Point p) {
  // `p` is in the superlayer's coordinates. A hidden or fully transparent layer takes its whole
  // subtree out of the test.
  if (hidden || opacity <= 0) return nullptr;
  std::optional<AffineTransform> inv = transformToSuperlayer().inverted();
  // A transform that flattens the layer, such as a scale of 0, has no inverse, and nothing in it
  // can be hit.
  if (!inv) return nullptr;
  Point local = inv->apply(p);
  bool inside = bounds.contains(local);
  // Without masksToBounds the search goes on, since sublayers may reach beyond these bounds.
  if (masksToBounds && !inside) return nullptr;
  std::optional<AffineTransform> toSub = sublayerTransform().inverted();
  Point sub = toSub ? toSub->apply(local) : local;
  // Topmost first: later siblings and higher z positions draw above.
  std::vector<std::shared_ptr<Layer>> order = sublayers_;
  // The stable sort keeps sibling order among equal z positions: A, B, C at 0, 1, 0 become A, C, B
  // and are tried from the end as B, C, A.
  std::stable_sort(order.begin(), order.end(),
                   [](const auto& a, const auto& b) { return a->zPosition < b->zPosition; });
  for (auto it = order.rbegin(); it != order.rend(); ++it)
    if (auto hit = (*it)->hitTest(sub)) return hit;
  // The layer itself answers only when no sublayer has taken the point.
  return inside ? shared_from_this() : nullptr;
}

}  // namespace gp
