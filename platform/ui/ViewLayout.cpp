/*
 * Lays out a view tree, using one constraint engine kept on the root view. layoutSubtreeIfNeeded
 * works in rounds: constraints are updated from the leaves up, solved frames are compared with
 * current ones to mark views, and marked views are laid out from the top down. Rounds end when
 * nothing in the subtree is marked or the limit is reached. Views with translatesMask_ set keep
 * the frame they were given, and solved frames pass them by.
 */
#include <algorithm>

#include "platform/foundation/ThreadChecks.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/LayoutEngine.h"
#include "platform/ui/LayoutGuide.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewHost.h"

namespace gp {

namespace {
// A pass that keeps changing constraints is cut off after this many rounds.
constexpr int kMaxLayoutRounds = 10;

bool subtreeNeedsLayout(const View& v) {
  if (v.needsLayout()) return true;
  for (const auto& sub : v.subviews())
    if (subtreeNeedsLayout(*sub)) return true;
  return false;
}
}  // namespace

LayoutEngine* View::engine() { return rootView()->engine_.get(); }

// Gives null for a tree placed by frames alone. It may destroy the current engine to build a
// smaller one, so a pointer taken from engine() earlier must not be used after this call.
LayoutEngine* View::ensureEngine() {
  View* root = rootView();
  if (root->engine_ && root->engine_->isWasteful()) root->engine_.reset();  // compacted by building anew
  if (!root->engine_ && root->treeNeedsEngine()) root->engine_ = std::make_unique<LayoutEngine>(*root);
  return root->engine_.get();
}

bool View::treeNeedsEngine() const {
  if (!translatesMask_ || !installed_.empty()) return true;
  for (const auto& sub : subviews_)
    if (sub->treeNeedsEngine()) return true;
  return false;
}

void View::setNeedsLayout(bool needs) {
  GP_CHECK_OWNER(thread_);
  needsLayout_ = needs;
  if (needs) notifyNeedsUpdate();
}

void View::setNeedsUpdateConstraints(bool needs) {
  needsUpdateConstraints_ = needs;
  if (needs) notifyNeedsUpdate();
}

void View::layout() {
  LayoutEngine* e = engine();
  if (!e) return;
  auto subs = subviews_;
  for (auto& sub : subs) {
    // Skips subviews that place themselves by frame, and those that an earlier setFrame in this
    // loop caused to be moved elsewhere.
    if (sub->translatesMask_ || sub->superview_ != this) continue;
    if (auto f = e->frameFor(*sub)) sub->setFrame(*f);
  }
  for (auto& g : guides_)
    if (auto f = e->frameFor(*g)) g->frame_ = *f;
}

// A tree that settles at once takes two rounds: the first marks and lays out, the second finds the
// solved frames in place and stops.
void View::layoutSubtreeIfNeeded() {
  GP_CHECK_OWNER(thread_);
  std::shared_ptr<View> keep = weak_from_this().lock();
  for (int round = 0; round < kMaxLayoutRounds; ++round) {
    // Looked up each round, since layout code may have moved this view into another tree.
    // Constraints are updated from the root because one engine solves the whole tree.
    View* root = rootView();
    root->updateConstraintsForSubtree();
    if (LayoutEngine* e = ensureEngine()) {
      root->applySolvedFrames(*e);
      // The pass below covers this subtree only, so this view places itself.
      if (this != root && !translatesMask_)
        if (auto f = e->frameFor(*this)) setFrame(*f);
    }
    if (!subtreeNeedsLayout(*this)) break;
    layoutPass();
  }
  // Solving may have moved views outside this subtree: the host lays them out.
  if (View* root = rootView(); root != this && subtreeNeedsLayout(*root)) root->notifyNeedsUpdate();
}

void View::applySolvedFrames(LayoutEngine& e) {
  // A root has no superview to place it, so its solved size is applied here and its origin is left
  // alone.
  if (!superview_ && !translatesMask_ && e.contains(*this)) {
    Size s = e.solvedSize(*this);
    if (s != frame_.size) setFrameSize(s);
  }
  for (auto& sub : subviews_) {
    if (!sub->translatesMask_ && e.contains(*sub)) {
      auto f = e.frameFor(*sub);
      // The parent is marked rather than the subview, because layout() places the subviews of the
      // view it runs on. If a subview is 80 wide and solved at 100, its parent runs layout().
      if (f && *f != sub->frame_) needsLayout_ = true;
    }
    sub->applySolvedFrames(e);
  }
  for (auto& g : guides_) {
    auto f = e.frameFor(*g);
    if (f && *f != g->frame_) needsLayout_ = true;
  }
}

void View::layoutPass() {
  if (needsLayout_) {
    // Cleared before layout(), so a mark made inside it survives and brings another round.
    needsLayout_ = false;
    if (host_) ++host_->viewsLaidOut_;
    layout();
  }
  auto subs = subviews_;
  for (auto& sub : subs)
    if (sub->superview_ == this) sub->layoutPass();
}

void View::updateConstraintsForSubtree() {
  auto subs = subviews_;
  for (auto& sub : subs) sub->updateConstraintsForSubtree();
  if (needsUpdateConstraints_) {
    // Subviews have already updated theirs. The flag is cleared first so that updateConstraints()
    // can ask for another run.
    needsUpdateConstraints_ = false;
    updateConstraints();
  }
}

void View::setTranslatesAutoresizingMaskIntoConstraints(bool on) {
  if (translatesMask_ == on) return;
  translatesMask_ = on;
  if (LayoutEngine* e = engine()) e->itemSettingsChanged(*this);
  rootView()->setNeedsLayout(true);
}

void View::invalidateIntrinsicContentSize() {
  if (LayoutEngine* e = engine()) e->intrinsicSizeChanged(*this);
  // The root is marked because a new content size can move views anywhere in the tree.
  rootView()->setNeedsLayout(true);
}

double View::contentHuggingPriority(LayoutAxis axis) const { return hugging_[axis == LayoutAxis::Vertical]; }

void View::setContentHuggingPriority(double p, LayoutAxis axis) {
  // Index 0 is horizontal and 1 is vertical. Values are held within 1 to 1000, so 1200 becomes
  // 1000 and 0 becomes 1.
  hugging_[axis == LayoutAxis::Vertical] = std::clamp(p, 1.0, 1000.0);
  if (LayoutEngine* e = engine()) e->itemSettingsChanged(*this);
  rootView()->setNeedsLayout(true);
}

double View::contentCompressionResistancePriority(LayoutAxis axis) const {
  return compression_[axis == LayoutAxis::Vertical];
}

void View::setContentCompressionResistancePriority(double p, LayoutAxis axis) {
  compression_[axis == LayoutAxis::Vertical] = std::clamp(p, 1.0, 1000.0);
  if (LayoutEngine* e = engine()) e->itemSettingsChanged(*this);
  rootView()->setNeedsLayout(true);
}

Size View::fittingSize() {
  updateConstraintsForSubtree();
  // Without constraints the intrinsic size is the answer, with negative dimensions raised to 0: a
  // width of -1 gives 0. Otherwise a temporary engine in fitting mode solves this view, and the
  // root's engine_ is not used.
  if (!treeNeedsEngine() && installed_.empty()) {
    Size s = intrinsicContentSize();
    return {std::max(0.0, s.width), std::max(0.0, s.height)};
  }
  LayoutEngine fitting(*this, LayoutEngine::Mode::Fitting);
  return fitting.solvedSize(*this);
}

void View::addLayoutGuide(std::shared_ptr<LayoutGuide> guide) {
  if (!guide || guide->owner_ == this) return;
  if (guide->owner_) guide->owner_->removeLayoutGuide(guide.get());
  guide->owner_ = this;
  guides_.push_back(std::move(guide));
}

void View::removeLayoutGuide(const LayoutGuide* guide) {
  auto it = std::find_if(guides_.begin(), guides_.end(), [&](const auto& g) { return g.get() == guide; });
  if (it == guides_.end()) return;
  // Keeps the guide alive until the end, since the list may hold its last reference. Constraints
  // that refer to it are switched off while it still has its owner.
  std::shared_ptr<LayoutGuide> keep = *it;
  auto referencing = keep->referencingConstraints();
  for (LayoutConstraint* c : referencing) {
    if (c->isActive()) c->setActive(false);
  }
  keep->owner_ = nullptr;
  // Searched again because switching constraints off may have changed the list and made the
  // earlier iterator stale.
  guides_.erase(std::find(guides_.begin(), guides_.end(), keep));
}

// Reads the existing engine and never builds one, so the result is empty before the first layout
// that needs an engine. A view's own refused constraints come before those of its subviews.
std::vector<std::shared_ptr<LayoutConstraint>> View::unsatisfiableConstraints() {
  std::vector<std::shared_ptr<LayoutConstraint>> out;
  LayoutEngine* e = engine();
  if (!e) return out;
  for (auto& c : installed_)
    if (e->isRefused(*c)) out.push_back(c);
  for (auto& sub : subviews_) {
    auto more = sub->unsatisfiableConstraints();
    out.insert(out.end(), more.begin(), more.end());
  }
  return out;
}

}  // namespace gp
