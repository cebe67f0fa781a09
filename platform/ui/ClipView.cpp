/*
 * Scrolls a document view by moving the clip view's bounds origin and keeps that origin within the
 * document and its insets. Direct and animated scrolls both set the origin through applyScroll. A
 * change of bounds arrives in boundsDidChange, which marks the document for layout, updates the
 * scroll view around it and then tells observers and the notification centre.
 */
#include "platform/ui/ClipView.h"

#include <algorithm>
#include <vector>

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Application.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Window.h"

namespace gp {

struct ClipView::Observers {
  struct Entry {
    uint64_t id;
    std::function<void(ClipView&)> fn;
  };
  std::vector<Entry> entries;
  // Ids only count up, so cancelling a subscription cannot remove another observer's entry.
  uint64_t next = 1;
};

ClipView::ClipView() : observers_(std::make_shared<Observers>()) {
  layer()->masksToBounds = true;  // the document shows only through the clip view
  setAutoresizesSubviews(false);
  setIdentifier("clipView");
}

ClipView::~ClipView() = default;

void ClipView::setDocumentView(std::shared_ptr<View> view) {
  if (view == document_) return;
  if (document_) document_->removeFromSuperview();
  document_ = std::move(view);
  if (!document_) return;
  // The orientation must be set before the origin is constrained, because it decides which inset
  // lies at the low y edge.
  setFlipped(document_->isFlipped());
  addSubview(document_);
  scrollToPoint(constrainBoundsOrigin({-insets_.left, isFlipped() ? -insets_.top : -insets_.bottom}));
}

void ClipView::setContentInsets(EdgeInsets insets) {
  insets_ = insets;
  scrollToPoint(constrainBoundsOrigin(bounds().origin));
}

Rect ClipView::documentRect() const { return document_ ? document_->frame() : Rect{}; }

Point ClipView::constrainBoundsOrigin(Point p) const {
  Rect doc = documentRect();
  Size size = bounds().size;
  double minX = doc.minX() - insets_.left;
  // A document from 0 to 500 in a view 200 wide, without insets, scrolls from 0 to 300. One only
  // 100 wide would give -100, so the limit is raised to minX and the position stays there.
  double maxX = std::max(minX, doc.maxX() - size.width + insets_.right);
  double below = isFlipped() ? insets_.top : insets_.bottom;
  double above = isFlipped() ? insets_.bottom : insets_.top;
  double minY = doc.minY() - below;
  double maxY = std::max(minY, doc.maxY() - size.height + above);
  return {std::clamp(p.x, minX, maxX), std::clamp(p.y, minY, maxY)};
}

void ClipView::scrollToPoint(Point origin) {
  // A transition left running would move the origin again at its next step.
  if (scroll_) scroll_->cancel();
  applyScroll(constrainBoundsOrigin(origin));
}

void ClipView::applyScroll(Point origin) { setBoundsOrigin(origin); }

void ClipView::animateBoundsOrigin(Point origin, TransitionTiming timing, std::function<void()> completion) {
  Point target = constrainBoundsOrigin(origin);
  auto* window = dynamic_cast<Window*>(host());
  if (!window) {
    scrollToPoint(target);
    if (completion) completion();
    return;
  }
  Application& app = window->application();
  // Read before the cancel, because it depends on the running transition. The new scroll then
  // starts from the point the old one has reached.
  scrollFrom_ = presentationBoundsOrigin(app.clock().now());
  if (scroll_) scroll_->cancel();
  scrollTo_ = target;
  auto transition = std::make_unique<TimedTransition>(
      app.loop(), app.clock(), timing, [this](double p) { applyScroll(lerp(scrollFrom_, scrollTo_, p)); },
      [completion = std::move(completion)](bool) {
        // The transition's flag is ignored, so completion runs whichever value it passes.
        if (completion) completion();
      });
  TimedTransition* t = transition.get();
  // scroll_ takes ownership before start(), so anything start() calls at once already finds the
  // new transition there.
  scroll_ = std::move(transition);
  t->start();
}

bool ClipView::isAnimatingScroll() const { return scroll_ && scroll_->isRunning(); }

Point ClipView::presentationBoundsOrigin(double t) const {
  if (!isAnimatingScroll()) return bounds().origin;
  return lerp(scrollFrom_, scrollTo_, scroll_->progressAt(t));
}

Rect ClipView::documentVisibleRect() const {
  if (!document_) return {};
  return convertRectTo(bounds(), document_.get()).intersection(document_->bounds());
}

Subscription ClipView::observeBoundsChanges(std::function<void(ClipView&)> fn) {
  uint64_t id = observers_->next++;
  observers_->entries.push_back({id, std::move(fn)});
  // The weak pointer lets a subscription outlive the clip view; cancelling it then does nothing.
  std::weak_ptr<Observers> weak = observers_;
  return Subscription([weak, id] {
    if (auto o = weak.lock()) std::erase_if(o->entries, [id](const Observers::Entry& e) { return e.id == id; });
  });
}

void ClipView::boundsDidChange(const Rect& oldBounds) {
  View::boundsDidChange(oldBounds);
  if (document_) document_->setNeedsLayout();  // a table tiles the rows now in view
  if (auto* scroll = dynamic_cast<ScrollView*>(superview())) scroll->reflectScrolledClipView(*this);
  // Switching posts off silences observers and the notification centre, but not the layout and
  // scroll view updates above.
  if (!postsBoundsChanges_) return;
  // Observers may subscribe or cancel while being called. One cancelled during this round can
  // still get this call, as it remains in the copy.
  auto entries = observers_->entries;
  for (const auto& e : entries) e.fn(*this);
  if (center_) center_->post(kBoundsDidChangeNotification, this);
}

void ClipView::documentFrameDidChange() {
  if (isAnimatingScroll()) return;  // the animation ends at a constrained point
  Point constrained = constrainBoundsOrigin(bounds().origin);
  if (constrained != bounds().origin) scrollToPoint(constrained);
}

void ClipView::subviewFrameDidChange(View& subview) {
  View::subviewFrameDidChange(subview);
  if (&subview != document_.get()) return;
  documentFrameDidChange();
  // The scroller shows the document's new length even when the position held.
  if (auto* scroll = dynamic_cast<ScrollView*>(superview())) scroll->reflectScrolledClipView(*this);
}

void ClipView::layout() {
  View::layout();
  documentFrameDidChange();
}

void ClipView::frameDidChange(const Rect& oldFrame) {
  View::frameDidChange(oldFrame);
  // Unlike documentFrameDidChange(), this also corrects the position during an animated scroll,
  // and a correction ends that scroll.
  Point constrained = constrainBoundsOrigin(bounds().origin);
  if (constrained != bounds().origin) scrollToPoint(constrained);
}

}  // namespace gp
