/*
 * Keeps a tree of views with a parallel tree of layers, one host pointer passed down to every
 * subview, and a layout engine held at the root. Both forms of addSubview() go through attach(),
 * which leaves any old parent, links view and layer, passes on the host and hands the constraints
 * to the engine. removeFromSuperview() clears constraints and host while the parent link still
 * stands, then cuts the links.
 */
#include "platform/ui/View.h"

#include <algorithm>
#include <functional>

#include "platform/foundation/ThreadChecks.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/LayoutEngine.h"
#include "platform/ui/LayoutGuide.h"
#include "platform/ui/ViewHost.h"

namespace gp {

View::View() : View(Layer::create(), Rect{}) {}
View::View(const Rect& frame) : View(Layer::create(), frame) {}

// A null layer is replaced by a new one, and the bounds take their size from the standardised
// frame.
View::View(std::shared_ptr<Layer> layer, const Rect& frame) : layer_(layer ? std::move(layer) : Layer::create()) {
  frame_ = frame.standardized();
  bounds_ = Rect::ofSize(frame_.size);
  syncLayerGeometry();
}

View::~View() {
  // The tree goes away as a whole: forget constraints and links without
  // updating an engine that is going too.
  engine_.reset();
  for (auto& c : installed_) c->detachSilently();
  installed_.clear();
  // Objects still held elsewhere can outlive this view, so none may keep a pointer back to it.
  for (auto& g : guides_) g->owner_ = nullptr;
  for (auto& sub : subviews_) sub->superview_ = nullptr;
  for (auto& a : trackingAreas_) a->view_ = nullptr;
  for (auto& r : recognizers_) r->view_ = nullptr;
}

std::shared_ptr<View> TrackingArea::owner() const {
  // An owner that has since died is treated like one never given: the view takes its place.
  if (auto o = owner_.lock()) return o;
  return view_ ? view_->weak_from_this().lock() : nullptr;
}

// ---- Tree -------------------------------------------------------------------

void View::addSubview(std::shared_ptr<View> view) {
  GP_CHECK_OWNER(thread_);
  attach(std::move(view), SIZE_MAX);
}

void View::addSubview(std::shared_ptr<View> view, Ordering ordering, const View* relativeTo) {
  GP_CHECK_OWNER(thread_);
  // If relativeTo is null or not a subview here, Above means frontmost and Below means rearmost.
  size_t index = ordering == Ordering::Above ? SIZE_MAX : 0;
  for (size_t i = 0; i < subviews_.size(); ++i) {
    if (subviews_[i].get() == relativeTo) {
      index = ordering == Ordering::Above ? i + 1 : i;
      break;
    }
  }
  attach(std::move(view), index);
}

void View::attach(std::shared_ptr<View> view, size_t index) {
  if (!view || isDescendantOf(*view)) return;  // never itself or an ancestor
  if (view->superview_ == this) {
    // Only a change of order: constraints and host stay as they are.
    auto it = std::find(subviews_.begin(), subviews_.end(), view);
    size_t from = static_cast<size_t>(it - subviews_.begin());
    subviews_.erase(it);
    // Erasing moved the later siblings down by one. Putting A above B in [A, B, C] asks for 2,
    // which becomes 1 and gives [B, A, C].
    if (index != SIZE_MAX && index > from) --index;
    index = std::min(index, subviews_.size());
    subviews_.insert(subviews_.begin() + static_cast<std::ptrdiff_t>(index), view);
    view->placeLayer(index);
    if (host_) host_->geometryChanged();
    return;
  }
  if (view->superview_) view->removeFromSuperview();
  // Read after leaving the old parent and before joining the new one, for comparison once the link
  // is made.
  Appearance before = view->effectiveAppearance();
  view->engine_.reset();  // it was a root; the new root's engine takes its constraints
  index = std::min(index, subviews_.size());
  subviews_.insert(subviews_.begin() + static_cast<std::ptrdiff_t>(index), view);
  view->superview_ = this;
  view->syncLayerOrientation();
  view->placeLayer(index);
  view->appearanceMayHaveChanged(before);
  if (view->host_ != host_) view->setHost(host_);
  if (LayoutEngine* e = engine()) e->addSubtree(*view);
  view->viewDidMoveToSuperview();
  didAddSubview(*view);
  setNeedsLayout(true);
  if (host_) {
    host_->geometryChanged();
    host_->cursorRectsChanged();
  }
}

// The view must already stand at index in the parent's list. Its layer is placed against a
// sibling's layer, not by number, so other sublayers of the parent do not upset the order.
void View::placeLayer(size_t index) {
  View& parent = *superview_;
  if (index > 0) {
    parent.layer_->insertSublayerAbove(layer_, parent.subviews_[index - 1]->layer_.get());
  } else if (index + 1 < parent.subviews_.size()) {
    parent.layer_->insertSublayerBelow(layer_, parent.subviews_[index + 1]->layer_.get());
  } else {
    parent.layer_->addSublayer(layer_);
  }
}

void View::removeFromSuperview() {
  GP_CHECK_OWNER(thread_);
  View* parent = superview_;
  if (!parent) return;
  // The parent's list may hold the last reference, so one is taken before the hook runs.
  std::shared_ptr<View> keep = weak_from_this().lock();
  parent->willRemoveSubview(*this);
  parent->deactivateCrossingConstraints(*this);
  if (LayoutEngine* e = engine()) {
    // When most of the engine leaves, building the rest anew is cheaper
    // than taking the leaving rows out one by one.
    std::function<size_t(const View&)> count = [&](const View& v) {
      // Each view counts as one plus its installed constraints: ten views with three each make 40,
      // so an engine with fewer than 80 constraints is dropped whole.
      size_t n = v.installed_.size() + 1;
      for (const auto& sub : v.subviews_) n += count(*sub);
      return n;
    };
    if (2 * count(*this) > e->solverConstraintCount())
      rootView()->engine_.reset();
    else
      e->removeSubtree(*this);
  }
  Appearance before = effectiveAppearance();
  if (host_) {
    // The host is told while the view is still in the tree and still points to it.
    host_->viewLeaving(*this);
    host_->geometryChanged();
    host_->cursorRectsChanged();
    setHost(nullptr);
  }
  auto it = std::find_if(parent->subviews_.begin(), parent->subviews_.end(),
                         [this](const auto& v) { return v.get() == this; });
  std::shared_ptr<View> self = *it;  // keeps this alive to the end of the call
  parent->subviews_.erase(it);
  layer_->removeFromSuperlayer();
  superview_ = nullptr;
  syncLayerOrientation();
  appearanceMayHaveChanged(before);
  viewDidMoveToSuperview();
  parent->setNeedsLayout(true);
}

// Switches off constraints installed on this view or its ancestors that name an item within the
// subtree. Those installed inside the subtree are left alone and travel with it.
void View::deactivateCrossingConstraints(View& subtree) {
  auto inside = [&subtree](LayoutItem* item) {
    View* v = item ? item->itemView() : nullptr;
    return v && v->isDescendantOf(subtree);
  };
  for (View* a = this; a; a = a->superview_) {
    // A copy is walked because deactivating a constraint may change the installed list.
    auto copy = a->installed_;
    for (auto& c : copy) {
      if (inside(c->firstItem()) || inside(c->secondItem())) c->setActive(false);
    }
  }
}

bool View::isDescendantOf(const View& ancestor) const {
  for (const View* v = this; v; v = v->superview_)
    if (v == &ancestor) return true;
  return false;
}

// The search starts at this view, so it returns itself when other lies beneath it, and null when
// the two are in separate trees.
View* View::ancestorSharedWith(const View& other) {
  for (View* v = this; v; v = v->superview_)
    if (other.isDescendantOf(*v)) return v;
  return nullptr;
}

View* View::rootView() {
  View* v = this;
  while (v->superview_) v = v->superview_;
  return v;
}

void View::setHost(ViewHost* host) {
  // Runs before host_ changes, so an override can still reach the old host. The closing hook runs
  // after the subviews have moved, so theirs come before their parent's.
  viewWillMoveToHost(host);
  host_ = host;
  for (auto& a : trackingAreas_) a->inside_ = a->has(tracking::kAssumeInside);
  cursorRectsValid_ = false;
  for (auto& sub : subviews_) sub->setHost(host);
  if (host) setNeedsDisplay(true);  // the scale and appearance may differ
  viewDidMoveToHost();
}

void View::notifyNeedsUpdate() {
  // Without a host nothing is scheduled; setHost() asks for display again on joining one.
  if (host_) host_->scheduleUpdate();
}

// ---- Identity ---------------------------------------------------------------

View* View::viewWithIdentifier(std::string_view id) {
  // Depth first, the view before its subviews and those from back to front, so the first match
  // wins among duplicates.
  if (identifier_ == id) return this;
  for (auto& sub : subviews_)
    if (View* v = sub->viewWithIdentifier(id)) return v;
  return nullptr;
}

View* View::viewWithTag(int tag) {
  // Searches in the same order as viewWithIdentifier().
  if (tag_ == tag) return this;
  for (auto& sub : subviews_)
    if (View* v = sub->viewWithTag(tag)) return v;
  return nullptr;
}

}  // namespace gp
