/*
 * Keeps one view tree attached to its host and drives its updates. Marks arrive in scheduleUpdate,
 * which asks the display cycle for a turn; that turn comes back through runScheduledUpdate into
 * updateIfNeeded, which lays out, displays and then refreshes tracking areas if geometry changed.
 * render and renderInto run the same update first, so pending marks are worked in before drawing.
 * The first responder is a raw pointer into the tree, so setRootView passes the old root through
 * viewLeaving before it detaches it.
 */
#include "platform/ui/ViewHost.h"

#include "platform/foundation/ThreadChecks.h"
#include "platform/graphics/AnimationDamage.h"
#include "platform/ui/DisplayCycle.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/View.h"

namespace gp {

// A cycle passed in wins over one made here. The own cycle is written back into services_, so
// services() and displayCycle() agree. With neither cycle nor loop, cycle_ stays null and marks
// wait until someone calls updateIfNeeded().
ViewHost::ViewHost(ViewHostServices services) : services_(services), cycle_(services.cycle) {
  if (!cycle_ && services_.loop) {
    ownCycle_ = std::make_unique<DisplayCycle>(*services_.loop, services_.clock);
    cycle_ = ownCycle_.get();
    services_.cycle = cycle_;
  }
}

ViewHost::~ViewHost() {
  // Weak pointers go first, so callbacks bound through weak_ are cut off before teardown starts.
  // The root is shared and may outlive the host, hence the cleared back pointer below.
  weak_.invalidateWeakPtrs();
  toolTipTimer_.invalidate();
  if (cycle_) cycle_->forgetHost(*this);
  if (root_) root_->setHost(nullptr);
}

void ViewHost::setRootView(std::shared_ptr<View> root) {
  GP_CHECK_OWNER(thread_);
  if (root == root_) return;
  if (root_) {
    viewLeaving(*root_);
    root_->setHost(nullptr);
  }
  if (root) {
    root->removeFromSuperview();
    // A root belongs to one host at a time.
    if (ViewHost* other = root->host(); other && other != this && other->rootView() == root.get())
      other->setRootView(nullptr);
  }
  // Read before the host changes, so that appearanceMayHaveChanged can compare the look from
  // before the move with the one under this host.
  Appearance before = root ? root->effectiveAppearance() : appearance_;
  root_ = std::move(root);
  if (root_) {
    root_->setHost(this);
    root_->appearanceMayHaveChanged(before);
    root_->setNeedsLayout(true);
  }
  geometryChanged();
  cursorRectsChanged();
  scheduleUpdate();
}

Size ViewHost::contentSize() const { return root_ ? root_->frame().size : Size{}; }

void ViewHost::setContentSize(Size size) {
  GP_CHECK_OWNER(thread_);
  if (root_) root_->setFrame(Rect::ofSize(size));
}

void ViewHost::setBackingScale(double scale) {
  if (scale <= 0 || scale == scale_) return;
  scale_ = scale;
  // Every view displays again at the new scale: drawings and the images
  // that layer builders make (symbols, text) are made per scale.
  std::function<void(View&)> redraw = [&](View& v) {
    v.setNeedsDisplay(true);
    v.setNeedsLayout(true);  // solved frames snap to the pixel grid
    for (auto& sub : v.subviews()) redraw(*sub);
  };
  if (root_) redraw(*root_);
}

void ViewHost::setAppearance(Appearance appearance) {
  if (appearance == appearance_) return;
  Appearance before = root_ ? root_->effectiveAppearance() : appearance_;
  appearance_ = appearance;
  if (root_) root_->appearanceMayHaveChanged(before);
}

void ViewHost::setKey(bool key) {
  if (key == key_) return;
  key_ = key;
  updatePointerFeedback(nullptr);  // areas active only in the key window start or stop
}

void ViewHost::setApplicationActive(bool active) {
  if (active == appActive_) return;
  appActive_ = active;
  updatePointerFeedback(nullptr);
}

// A null firstResponder_ stands for the host itself, which is why passing the host stores null. If
// the new responder refuses in becomeFirstResponder, the old one has already resigned, so the host
// is left as first responder and the answer is false.
bool ViewHost::makeFirstResponder(Responder* responder) {
  if (responder == firstResponder_) return true;
  if (responder && responder != this && !responder->acceptsFirstResponder()) return false;
  if (firstResponder_ && !firstResponder_->resignFirstResponder()) return false;
  firstResponder_ = nullptr;
  if (responder && responder != this && !responder->becomeFirstResponder()) return false;
  firstResponder_ = responder == this ? nullptr : responder;
  return true;
}

void ViewHost::viewLeaving(View& view) {
  // A row under the pointer that leaves (a tab switched away) is no longer
  // hovered, nor lifted when it comes back.
  exitAreas(view);
  // Nothing may point into a subtree that leaves the host.
  auto inside = [&view](Responder* r) {
    auto* v = dynamic_cast<View*>(r);
    return v && v->isDescendantOf(view);
  };
  if (inside(firstResponder_)) {
    // The answer is ignored: the view leaves whether it agrees to resign or not.
    firstResponder_->resignFirstResponder();
    firstResponder_ = nullptr;
  }
  if (auto down = mouseDownView_.lock(); down && down->isDescendantOf(view)) mouseDownView_.reset();
  std::erase_if(pressRecognizers_, [&](const auto& r) { return !r->view() || r->view()->isDescendantOf(view); });
  if (auto tipped = toolTipOwner_.lock(); tipped && tipped->isDescendantOf(view)) {
    toolTipOwner_.reset();
    hideToolTip(false);
  }
}

void ViewHost::scheduleUpdate() {
  // Three calls before the cycle's turn give three contentsDidChange() but one hostNeedsUpdate(),
  // because scheduled_ holds back the later requests.
  marked_ = true;
  contentsDidChange();
  if (scheduled_ || !cycle_) return;
  scheduled_ = true;
  cycle_->hostNeedsUpdate(*this);
}

void ViewHost::runScheduledUpdate() {
  // Cleared before the update, so a mark made while it runs can ask for another turn.
  scheduled_ = false;
  updateIfNeeded();
}

void ViewHost::updateIfNeeded() {
  GP_CHECK_OWNER(thread_);
  if (!root_ || isUpToDate()) return;
  // Marks made while the tree updates are seen by the next update.
  marked_ = false;
  // Holds the tree for the whole update, even if layout or display code replaces the root.
  std::shared_ptr<View> root = root_;
  uint64_t laidOutBefore = viewsLaidOut_;
  root->layoutSubtreeIfNeeded();
  // View::layoutPass counts each layout() call in viewsLaidOut_, so a changed count means at least
  // one view was laid out.
  if (viewsLaidOut_ != laidOutBefore) didLayout();
  root->displayIfNeeded();
  if (trackedGeneration_ != geometryGeneration_) {
    // Copied before the refresh: an area added during it raises the generation again, and
    // isUpToDate() then stays false for the next call.
    trackedGeneration_ = geometryGeneration_;
    std::function<void(View&)> refresh = [&](View& v) {
      v.updateTrackingAreas();
      auto subs = v.subviews();
      for (auto& sub : subs) refresh(*sub);
    };
    refresh(*root);
    // The pointer has not moved, but views may have moved under it.
    updatePointerFeedback(nullptr);
  }
}

Image ViewHost::render(std::optional<double> t, std::optional<double> scale) {
  GP_CHECK_OWNER(thread_);
  if (!root_) return Image();
  updateIfNeeded();
  return root_->snapshot(t.value_or(mediaTime()), scale.value_or(scale_));
}

Rect ViewHost::renderInto(Image& target, double t, const Renderer& renderer, bool onlyChanged) {
  if (!root_) return {};
  // Pending changes of the tree are not animations: they need the whole picture.
  if (scheduled_) onlyChanged = false;
  updateIfNeeded();
  // Made on first use and kept between calls, since a partial redraw depends on what was drawn
  // last time.
  if (!damage_) damage_ = std::make_unique<AnimationDamage>();
  return root_->drawInto(target, t, renderer, damage_.get(), onlyChanged);
}

void ViewHost::showContextMenu(std::shared_ptr<Menu> menu, const Event& e, View& view) {
  lastContextMenu_ = ContextMenuRecord{std::move(menu), e, view.weak_from_this()};
}

void ViewHost::presentPopUp(PopUpRequest request) { pendingPopUp_ = std::move(request); }

// Out of range, separator and disabled items are refused and leave the pop-up pending: with 3
// items, index 3 gives false. If the source is gone, the pop-up still closes and the answer is
// true, but choose is not called.
bool ViewHost::choosePopUpItem(int index) {
  if (!pendingPopUp_) return false;
  const auto& items = pendingPopUp_->items;
  if (index < 0 || index >= static_cast<int>(items.size())) return false;
  if (items[index].separator || !items[index].enabled) return false;
  // Moved out and cleared before choose runs, so that the callback can present another pop-up
  // without it being wiped here.
  PopUpRequest request = std::move(*pendingPopUp_);
  pendingPopUp_.reset();
  if (request.choose && !request.source.expired()) request.choose(index);
  return true;
}

}  // namespace gp
