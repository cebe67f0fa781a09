/*
 * Routes events to views and turns the pointer position into hover, cursor and tooltip feedback.
 * sendEvent is the way in: key events go to routeKey and the rest to routeMouse, which ties a
 * press to one view until the release. The paths share pointer_ and pressed_: updateTracking reads
 * pointer_ and root_ unchecked, so it must be reached through updatePointerFeedback, and pressed_
 * holds back areas that do not take part in drags. Tracking walks flip the inside_ flags first and
 * call handlers afterwards, so handlers cannot disturb a walk.
 */
#include <functional>

#include "platform/foundation/ThreadChecks.h"
#include "platform/ui/EventMonitors.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewHost.h"

namespace gp {

namespace {
// Tested from the widest option to the narrowest, so an area with several gets the widest. In an
// active application whose host is not key, kActiveInActiveApp gives true and kActiveInKeyWindow
// alone gives false.
bool areaActive(const TrackingArea& a, bool appActive, bool key) {
  if (a.has(tracking::kActiveAlways)) return true;
  if (a.has(tracking::kActiveInActiveApp)) return appActive;
  if (a.has(tracking::kActiveInKeyWindow)) return appActive && key;
  return true;  // no activity option: treated as always
}
}  // namespace

View* ViewHost::viewAt(Point locationInHost) const {
  return root_ ? root_->hitTest(locationInHost) : nullptr;
}

void ViewHost::sendEvent(Event e) {
  GP_CHECK_OWNER(thread_);
  e.host = this;
  if (services_.monitors) {
    std::optional<Event> passed = services_.monitors->runLocal(e);
    if (!passed) return;  // swallowed
    e = std::move(*passed);
    // Set again because a monitor may hand back a different event.
    e.host = this;
  }
  // A handler may send another event from inside this one. Saving the outer pointer restores
  // currentEvent() afterwards; it points at a local, so it is valid only while the event is
  // handled.
  const Event* outer = current_;
  current_ = &e;
  if (e.isKey() || e.type == EventType::FlagsChanged)
    routeKey(e);
  else
    routeMouse(e);
  current_ = outer;
}

void ViewHost::routeKey(const Event& e) {
  if (e.type == EventType::KeyDown) hideToolTip(true);
  Responder* target = firstResponder_ ? firstResponder_ : this;
  if (e.type == EventType::KeyDown) {
    // Visible views get a key press as a key equivalent before the first responder sees it. Key
    // releases and modifier changes skip this step.
    if (std::shared_ptr<View> root = root_; root && root->performKeyEquivalent(e)) return;
    target->keyDown(e);
  } else {
    target->dispatch(e);
  }
}

void ViewHost::routeMouse(const Event& e) {
  Point p = e.locationInHost;
  pointer_ = p;
  auto send = [this, &e](const std::shared_ptr<View>& target) {
    if (target)
      target->dispatch(e);
    else
      dispatch(e);
  };
  // Plain moves are not dispatched to the view under the pointer; they reach views through
  // tracking areas only.
  if (e.type == EventType::MouseMoved) {
    updatePointerFeedback(&e);
    scheduleToolTip();
    return;
  }
  if (e.type == EventType::MouseEntered || e.type == EventType::MouseExited) return;  // areas make their own
  if (e.isMouseDown() || e.type == EventType::ScrollWheel) hideToolTip(true);
  View* hit = viewAt(p);
  // A strong reference keeps the view alive through the handlers below. With no view hit, send
  // falls back to the host's own dispatch.
  std::shared_ptr<View> target = hit ? hit->weak_from_this().lock() : nullptr;
  if (e.type == EventType::ScrollWheel) {
    send(target);
    return;
  }
  if (e.isMouseDown()) {
    pressed_ = true;
    swallowPress_ = false;
    // Activation comes before the test for the first mouse. If the host was not key and the view
    // declines the first mouse, the press, its drags and its release reach no view, while pressed_
    // stays true until the button goes up.
    if (e.type == EventType::LeftMouseDown && !key_) {
      activateForClick();
      if (firstPressOnlyActivates() && (!target || !target->acceptsFirstMouse(e))) {
        swallowPress_ = true;  // the click only brought the host forward
        return;
      }
    }
    // Set before any handler of this press runs, so viewLeaving can clear it if a handler takes
    // the view out of the tree.
    mouseDownView_ = target;
    if (e.type == EventType::LeftMouseDown && target && target->acceptsFirstResponder())
      makeFirstResponder(target.get());
    pressRecognizers_.clear();
    // Collected from the hit view up to the root, so inner recognisers handle the event before
    // those of their ancestors.
    for (View* v = target.get(); v; v = v->superview())
      for (const auto& r : v->gestureRecognizers())
        if (r->isEnabled()) pressRecognizers_.push_back(r);
    // Iterates over a copy because a handler may end the press or remove a view, and both change
    // pressRecognizers_.
    auto recognizers = pressRecognizers_;
    for (const auto& r : recognizers) r->handle(e);
    send(target);
    return;
  }
  // Drags and the release go to the view that took the press.
  if (swallowPress_) {
    if (e.isMouseUp()) {
      swallowPress_ = false;
      // Cleared before the feedback runs, so areas that were held back during the press catch up
      // now.
      pressed_ = false;
      updatePointerFeedback(&e);
    }
    return;
  }
  // A drag that leaves the pressed view still goes to it. Only when that view is gone does the
  // view under the pointer take over.
  std::shared_ptr<View> owner = mouseDownView_.lock();
  if (!owner) owner = target;
  if (e.isDrag()) updatePointerFeedback(&e);
  auto recognizers = pressRecognizers_;
  for (const auto& r : recognizers) r->handle(e);
  send(owner);
  if (e.isMouseUp()) {
    pressRecognizers_.clear();
    mouseDownView_.reset();
    pressed_ = false;
    updatePointerFeedback(&e);
  }
}

void ViewHost::endPress(std::optional<Point> locationInHost) {
  if (!pressed_) return;
  // The list is emptied before any reset() runs, so code called from there finds no press
  // recognisers left.
  auto recognizers = std::move(pressRecognizers_);
  pressRecognizers_.clear();
  for (const auto& r : recognizers) r->reset();  // none of them sees this press end
  mouseDownView_.reset();
  swallowPress_ = false;
  pressed_ = false;
  if (locationInHost) pointer_ = locationInHost;
  updatePointerFeedback(nullptr);
}

void ViewHost::pointerLeft() {
  // Forgetting the owner makes a return to the same view count as a new visit, which lets its
  // tooltip be scheduled again.
  toolTipOwner_.reset();
  toolTipSuppressed_ = false;
  hideToolTip(false);
  if (pressed_ || !root_) return;
  exitAreas(*root_);
  // Dropped last, since the exit events carry the last known position.
  pointer_.reset();
}

void ViewHost::exitAreas(View& subtree) {
  std::vector<std::shared_ptr<TrackingArea>> exits;
  std::function<void(View&)> walk = [&](View& v) {
    for (const auto& area : v.trackingAreas())
      if (area->inside_ && !area->has(tracking::kAssumeInside)) {
        area->inside_ = false;
        exits.push_back(area);
      }
    for (const auto& sub : v.subviews()) walk(*sub);
  };
  walk(subtree);
  const Point p = pointer_.value_or(Point{});
  for (const auto& area : exits) {
    std::shared_ptr<View> owner = area->owner();
    if (!owner || !area->has(tracking::kMouseEnteredAndExited)) continue;
    Event ev = Event::mouse(EventType::MouseExited, p, 0, 0, mediaTime());
    ev.host = this;
    ev.trackingArea = area.get();
    owner->dispatch(ev);
  }
}

void ViewHost::updatePointerFeedback(const Event* e) {
  // Without an event, a move at the last position stands in. It counts as movement, so areas that
  // stay inside and want moves get one although the pointer rested.
  if (root_ && pointer_) updateTracking(e ? *e : Event::mouse(EventType::MouseMoved, *pointer_));
  // Checked again because a tracking handler may have made the pointer leave.
  if (pointer_) setCursor(cursorAt(*pointer_));
}

void ViewHost::setCursor(CursorKind kind) {
  if (kind == cursor_) return;
  cursor_ = kind;
  cursorDidChange(kind);
}

void ViewHost::updateTracking(const Event& trigger) {
  Point p = *pointer_;
  bool moved = trigger.type == EventType::MouseMoved || trigger.isDrag();
  std::vector<std::shared_ptr<TrackingArea>> exits, entries, moves;
  std::function<void(View&, bool)> walk = [&](View& v, bool hiddenAbove) {
    bool hidden = hiddenAbove || v.isHidden();
    for (const auto& area : v.trackingAreas()) {
      // Skipped areas keep their old flag during a press; the pass after the release compares
      // against it and reports the difference.
      if (pressed_ && !area->has(tracking::kEnabledDuringMouseDrag)) continue;
      Rect r = area->has(tracking::kInVisibleRect) ? v.visibleRect() : area->rect();
      bool inside = !hidden && areaActive(*area, appActive_, key_) && r.contains(v.convertPointFrom(p, nullptr));
      // When the pointer goes from area A to its neighbour B, both within C, A lands in exits, B
      // in entries and C in moves.
      if (inside != area->inside_) {
        area->inside_ = inside;
        (inside ? entries : exits).push_back(area);
      } else if (inside && moved) {
        moves.push_back(area);
      }
    }
    for (const auto& sub : v.subviews()) walk(*sub, hidden);
  };
  walk(*root_, false);
  auto deliver = [&](const std::shared_ptr<TrackingArea>& area, EventType type, TrackingOptions needed) {
    if (!area->has(needed)) return;
    // Looked up at delivery, since an earlier handler may have taken the area off its view.
    std::shared_ptr<View> owner = area->owner();
    if (!owner) return;
    Event ev = Event::mouse(type, p, 0, trigger.modifiers, trigger.timestamp);
    ev.host = this;
    ev.trackingArea = area.get();
    owner->dispatch(ev);
  };
  // Leaving one area is reported before entering the next.
  for (const auto& a : exits) deliver(a, EventType::MouseExited, tracking::kMouseEnteredAndExited);
  for (const auto& a : entries) deliver(a, EventType::MouseEntered, tracking::kMouseEnteredAndExited);
  for (const auto& a : moves) deliver(a, EventType::MouseMoved, tracking::kMouseMoved);
}

CursorKind ViewHost::cursorAt(Point locationInHost) {
  if (!root_) return CursorKind::Arrow;
  if (cursorDirty_) {
    cursorDirty_ = false;
    std::function<void(View&)> refresh = [&](View& v) {
      // Only views whose rectangles were invalidated build them again; the others keep theirs.
      if (!v.cursorRectsValid_) {
        v.cursorRectsValid_ = true;
        v.discardCursorRects();
        v.resetCursorRects();
      }
      for (auto& sub : v.subviews()) refresh(*sub);
    };
    refresh(*root_);
    cursorDirty_ = false;  // resetCursorRects adds rects, which marks it again
  }
  // The frontmost view with a rectangle under the point decides.
  std::function<std::optional<CursorKind>(View&)> find = [&](View& v) -> std::optional<CursorKind> {
    if (v.isHidden()) return std::nullopt;
    const auto& subs = v.subviews();
    // Later subviews lie in front, so they are asked first, and the view's own rectangles come
    // after all of its subviews.
    for (auto it = subs.rbegin(); it != subs.rend(); ++it)
      if (auto k = find(**it)) return k;
    if (v.cursorRects().empty()) return std::nullopt;
    Point local = v.convertPointFrom(locationInHost, nullptr);
    Rect visible = v.visibleRect();
    // The rectangle added last wins. Each is cut to the visible part: one spanning x 0 to 100 in a
    // view visible up to 60 does not match at 80.
    for (auto it = v.cursorRects().rbegin(); it != v.cursorRects().rend(); ++it)
      if (it->rect.intersection(visible).contains(local)) return it->cursor;
    return std::nullopt;
  };
  return find(*root_).value_or(CursorKind::Arrow);
}

std::optional<std::string> ViewHost::toolTipAt(Point locationInHost) const {
  for (View* v = viewAt(locationInHost); v; v = v->superview())
    if (v->toolTip()) return v->toolTip();
  return std::nullopt;
}

namespace {
View* toolTipOwnerAt(const ViewHost& host, Point p) {
  for (View* v = host.viewAt(p); v; v = v->superview())
    if (v->toolTip()) return v;
  return nullptr;
}
}  // namespace

void ViewHost::hideToolTip(bool untilLeave) {
  toolTipTimer_.invalidate();
  // The flag lasts until scheduleToolTip finds another owner under the pointer or pointerLeft
  // clears it.
  if (untilLeave) toolTipSuppressed_ = true;
  if (!visibleToolTip_) return;
  visibleToolTip_.reset();
  toolTipDidChange();
}

void ViewHost::scheduleToolTip() {
  View* owner = pointer_ ? toolTipOwnerAt(*this, *pointer_) : nullptr;
  std::shared_ptr<View> previous = toolTipOwner_.lock();
  // Changing owner lifts the suppression left by a press and hides the old tooltip before a new
  // wait starts.
  if (owner != previous.get()) {
    toolTipSuppressed_ = false;
    toolTipOwner_ = owner ? owner->weak_from_this() : std::weak_ptr<View>();
    hideToolTip(false);
  } else if (visibleToolTip_ || toolTipSuppressed_) {
    return;  // shown stays shown within its view; pressed waits for the leave
  }
  if (!owner || !services_.loop) return;
  // Resting is what counts: every move restarts the one pending timer.
  toolTipTimer_.invalidate();
  // With the default delay of 1.0, moves at 0.0 and 0.6 within one view bring the tooltip at 1.6
  // at the earliest.
  toolTipTimer_ = services_.loop->addTimer(
      toolTipDelay, false,
      weak_.bind([this] {
        toolTipTimer_ = LoopHandle();
        std::shared_ptr<View> view = toolTipOwner_.lock();
        // Checked again after the wait: the view may have died, left its host or lost its tooltip
        // meanwhile.
        if (!view || !view->toolTip() || !pointer_ || !view->host()) return;
        visibleToolTip_ = view->toolTip();
        toolTipDidChange();
      }),
      LoopMode::Common);
}

}  // namespace gp
