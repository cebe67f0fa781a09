/*
 * Finds the view an input belongs to and manages the gesture recognisers, tracking areas and
 * cursor rectangles attached to views. Recognisers and areas hold a raw pointer back to their
 * view; adding one takes it out of its previous view first, so it sits in one list at a time.
 * Adding an area or changing cursor rectangles tells the host, which works out hover and cursor
 * later.
 */
#include <algorithm>

#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewHost.h"

namespace gp {

// Later subviews are in front and are asked first. A point outside this view's bounds ends the
// search, so a subview cannot be hit where it sticks out of its parent.
View* View::hitTest(Point pointInSuperview) {
  if (hidden_) return nullptr;
  Point local = convertFromSuperview(pointInSuperview);
  if (!bounds_.contains(local)) return nullptr;
  for (auto it = subviews_.rbegin(); it != subviews_.rend(); ++it) {
    if (View* hit = (*it)->hitTest(local)) return hit;
  }
  return this;
}

Responder* View::nextResponder() const {
  if (superview_) return superview_;
  return host_;
}

std::shared_ptr<Menu> View::menuForEvent(const Event&) { return menu_; }

void View::rightMouseDown(const Event& e) {
  if (host_) {
    if (std::shared_ptr<Menu> m = menuForEvent(e)) {
      host_->showContextMenu(std::move(m), e, *this);
      return;
    }
  }
  Responder::rightMouseDown(e);
}

bool View::performKeyEquivalent(const Event& e) {
  // Copied because a handler may add or remove subviews during the walk.
  auto subs = subviews_;
  for (auto it = subs.rbegin(); it != subs.rend(); ++it) {
    if (!(*it)->hidden_ && (*it)->performKeyEquivalent(e)) return true;
  }
  return false;
}

void View::addGestureRecognizer(std::shared_ptr<GestureRecognizer> recognizer) {
  if (!recognizer || recognizer->view_ == this) return;
  // The by-value shared pointer keeps the recogniser alive while its old view drops it.
  if (recognizer->view_) recognizer->view_->removeGestureRecognizer(recognizer.get());
  recognizer->view_ = this;
  recognizers_.push_back(std::move(recognizer));
}

void View::removeGestureRecognizer(const GestureRecognizer* recognizer) {
  auto it = std::find_if(recognizers_.begin(), recognizers_.end(),
                         [&](const auto& r) { return r.get() == recognizer; });
  if (it == recognizers_.end()) return;
  (*it)->view_ = nullptr;
  recognizers_.erase(it);
}

void View::addTrackingArea(std::shared_ptr<TrackingArea> area) {
  if (!area || area->view_ == this) return;
  if (area->view_) area->view_->removeTrackingArea(area.get());
  area->view_ = this;
  // An area that assumes the pointer is inside reports an exit if the first pass finds it outside,
  // and no entry if it finds it inside.
  area->inside_ = area->has(tracking::kAssumeInside);
  trackingAreas_.push_back(std::move(area));
  if (host_) host_->geometryChanged();
}

void View::removeTrackingArea(const TrackingArea* area) {
  auto it = std::find_if(trackingAreas_.begin(), trackingAreas_.end(),
                         [&](const auto& a) { return a.get() == area; });
  if (it == trackingAreas_.end()) return;
  (*it)->view_ = nullptr;
  (*it)->inside_ = false;
  trackingAreas_.erase(it);
}

void View::addCursorRect(const Rect& rect, CursorKind cursor) {
  Rect r = rect.standardized();
  if (r.isEmpty()) return;
  cursorRects_.push_back({r, cursor});
  if (host_) host_->cursorRectsChanged();
}

void View::invalidateCursorRects() {
  cursorRectsValid_ = false;
  if (host_) {
    host_->cursorRectsChanged();
    host_->scheduleUpdate();
  }
}

}  // namespace gp
