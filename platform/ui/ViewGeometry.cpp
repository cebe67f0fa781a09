/*
 * Keeps a view's frame, bounds and layer in step, resizes subviews by their masks, and converts
 * points and rectangles between coordinate spaces. A frame change updates the stored rectangles
 * and the layer first, then the layout engine and subviews, and runs the hooks last. Conversions
 * climb through the superviews to the host's space and descend from there to the target view. The
 * single steps to and from a superview hold the flipping rule that the longer conversions rely on.
 */
#include <algorithm>

#include "platform/foundation/ThreadChecks.h"
#include "platform/ui/LayoutEngine.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewHost.h"

namespace gp {

namespace {

// Recurses to the root first, so the point enters each view's space from the outermost inwards.
Point fromHostSpace(const View& v, Point p) {
  if (v.superview()) p = fromHostSpace(*v.superview(), p);
  return v.convertFromSuperview(p);
}

// Converts two opposite corners and rebuilds the rectangle from their minima, because a flip swaps
// which corner has the smaller y.
Rect rectThrough(const Rect& r, auto convert) {
  Point a = convert(r.origin), b = convert(Point{r.maxX(), r.maxY()});
  return Rect::make(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

// Shares `delta` among the flexible parts in proportion to their sizes
// (evenly when they are all empty).
void distribute(double delta, double* parts[3], const bool flexible[3]) {
  double total = 0;
  int count = 0;
  for (int i = 0; i < 3; ++i) {
    if (flexible[i]) {
      total += std::max(0.0, *parts[i]);
      ++count;
    }
  }
  if (count == 0) return;
  for (int i = 0; i < 3; ++i) {
    if (!flexible[i]) continue;
    // With parts 20, 60, 20, the last two flexible and a delta of 40, the shares are 60/80 and
    // 20/80, giving 20, 90, 30. Negative parts weigh nothing.
    double share = total > 0 ? std::max(0.0, *parts[i]) / total : 1.0 / count;
    *parts[i] += delta * share;
  }
}

}  // namespace

void View::setFrame(const Rect& frame) {
  GP_CHECK_OWNER(thread_);
  Rect f = frame.standardized();
  if (f == frame_) return;
  Rect old = frame_, oldBounds = bounds_;
  frame_ = f;
  bool resized = old.size != f.size;
  // The bounds take the new size but keep their origin. This must precede resizeSubviews(), whose
  // subviews read the new size from here and get only the old one as an argument.
  if (resized) bounds_.size = f.size;
  syncLayerGeometry();
  if (LayoutEngine* e = engine()) e->frameChanged(*this);
  if (resized) {
    if (autoresizesSubviews_) resizeSubviews(old.size);
    setNeedsLayout(true);
    setNeedsDisplay(true);
    cursorRectsValid_ = false;
  }
  if (host_) {
    host_->geometryChanged();
    if (resized) host_->cursorRectsChanged();
  }
  // Hooks run once the view, its layer and its subviews have their new geometry; the superview
  // hears last.
  frameDidChange(old);
  if (resized) boundsDidChange(oldBounds);
  if (superview_) superview_->subviewFrameDidChange(*this);
}

void View::setBoundsOrigin(Point origin) {
  if (origin == bounds_.origin) return;
  Rect old = bounds_;
  bounds_.origin = origin;
  layer_->bounds.origin = origin;
  if (host_) {
    host_->geometryChanged();
    host_->cursorRectsChanged();
  }
  boundsDidChange(old);
}

void View::setFlipped(bool flipped) {
  if (flipped_ == flipped) return;
  flipped_ = flipped;
  syncLayerOrientation();
  // Each subview's layer flip is relative to this view, so it changes even though the subview's
  // own flag does not.
  for (auto& sub : subviews_) sub->syncLayerOrientation();
  if (LayoutEngine* e = engine()) e->frameChanged(*this);
  setNeedsLayout(true);
  if (drawsContent_) setNeedsDisplay(true);
  if (host_) host_->geometryChanged();
}

void View::syncLayerGeometry() {
  layer_->setFrame(frame_);
  layer_->bounds.origin = bounds_.origin;
  syncLayerOrientation();
}

// A layer's flip is relative to its superlayer, a view's to the screen: the
// layer flips when the view's orientation differs from its superview's.
void View::syncLayerOrientation() {
  layer_->geometryFlipped = flipped_ != (superview_ != nullptr && superview_->flipped_);
}

void View::resizeSubviews(Size oldSize) {
  // Iterates over a copy, since resizing a subview runs hooks that may change the list. Subviews
  // laid out by constraints are skipped.
  auto subs = subviews_;
  for (auto& sub : subs)
    if (sub->translatesMask_) sub->resizeWithOldSuperviewSize(oldSize);
}

void View::resizeWithOldSuperviewSize(Size old) {
  if (autoresizingMask_ == autoresizing::kNone || !superview_) return;
  Size now = superview_->bounds_.size;
  using namespace autoresizing;
  const AutoresizingMask m = autoresizingMask_;
  // The margins and the size on each axis add up to the superview's old extent, so sharing out the
  // difference makes them fill the new one.
  double left = frame_.origin.x, width = frame_.size.width, right = old.width - frame_.maxX();
  double* h[3] = {&left, &width, &right};
  const bool hf[3] = {(m & kMinXMargin) != 0, (m & kWidthSizable) != 0, (m & kMaxXMargin) != 0};
  distribute(now.width - old.width, h, hf);
  double low = frame_.origin.y, height = frame_.size.height, high = old.height - frame_.maxY();
  double* v[3] = {&low, &height, &high};
  const bool vf[3] = {(m & kMinYMargin) != 0, (m & kHeightSizable) != 0, (m & kMaxYMargin) != 0};
  distribute(now.height - old.height, v, vf);
  // Shrinking can push a size below zero, so it is clamped before it becomes a frame.
  setFrame(Rect::make(left, low, std::max(0.0, width), std::max(0.0, height)));
}

// The host's space is unflipped; a view flipped differently from its
// superview mirrors y within its frame.
Point View::convertToSuperview(Point p) const {
  bool superFlipped = superview_ ? superview_->flipped_ : false;
  double x = frame_.origin.x + (p.x - bounds_.origin.x);
  double dy = p.y - bounds_.origin.y;
  // For a flipped view in an unflipped superview, with frame y 10, height 100 and bounds origin 0,
  // a point at y 30 lands at 110 - 30 = 80.
  double y = flipped_ != superFlipped ? frame_.maxY() - dy : frame_.origin.y + dy;
  return {x, y};
}

// The exact inverse of convertToSuperview(); the two must change together or round trips drift.
Point View::convertFromSuperview(Point q) const {
  bool superFlipped = superview_ ? superview_->flipped_ : false;
  double x = bounds_.origin.x + (q.x - frame_.origin.x);
  double y = flipped_ != superFlipped ? bounds_.origin.y + (frame_.maxY() - q.y)
                                      : bounds_.origin.y + (q.y - frame_.origin.y);
  return {x, y};
}

Point View::convertPointTo(Point p, const View* to) const {
  // After the root's step the point is in the host's space, which is the result when `to` is null.
  for (const View* v = this; v; v = v->superview_) p = v->convertToSuperview(p);
  return to ? fromHostSpace(*to, p) : p;
}

Point View::convertPointFrom(Point p, const View* from) const {
  return from ? from->convertPointTo(p, this) : fromHostSpace(*this, p);
}

Rect View::convertRectTo(const Rect& r, const View* to) const {
  return rectThrough(r, [&](Point p) { return convertPointTo(p, to); });
}

Rect View::convertRectFrom(const Rect& r, const View* from) const {
  return rectThrough(r, [&](Point p) { return convertPointFrom(p, from); });
}

Point View::convertPointToScreen(Point p) const {
  Point q = convertPointTo(p, nullptr);
  return host_ ? host_->convertToScreen(q) : q;
}

Rect View::convertRectToScreen(const Rect& r) const {
  return rectThrough(r, [&](Point p) { return convertPointToScreen(p); });
}

Point View::convertPointFromScreen(Point p) const {
  // Screen to host first, then down to this view: the reverse order of convertPointToScreen().
  return convertPointFrom(host_ ? host_->convertFromScreen(p) : p, nullptr);
}

Rect View::visibleRect() const {
  Rect r = bounds_;
  for (const View* a = superview_; a; a = a->superview_) {
    // Brings each ancestor's bounds into this view's coordinates before clipping, so the result
    // stays in one space throughout. Hidden state plays no part.
    r = r.intersection(convertRectFrom(a->bounds_, a));
    if (r.isEmpty()) return {};
  }
  return r;
}

void View::setHidden(bool hidden) {
  if (hidden_ == hidden) return;
  hidden_ = hidden;
  layer_->hidden = hidden;
  // Either way the picture changes. Hidden subtrees are not displayed, so
  // whatever one marked meanwhile is done when it shows again.
  notifyNeedsUpdate();
  if (host_) {
    host_->geometryChanged();
    host_->cursorRectsChanged();
  }
  if (superview_) superview_->subviewDidChangeHidden(*this);
}

bool View::isHiddenOrHasHiddenAncestor() const {
  for (const View* v = this; v; v = v->superview_)
    if (v->hidden_) return true;
  return false;
}

void View::setAlpha(double alpha) {
  // Values outside 0 to 1 are clamped, so alpha() may differ from what was passed in.
  alpha_ = std::clamp(alpha, 0.0, 1.0);
  layer_->opacity = alpha_;
}

}  // namespace gp
