/*
 * Carries a drag from the press to its end. begin() builds the session, hands it to the
 * application and has the picture shown. Each moveTo() looks for the view under the pointer that
 * accepts the first item, tells the old and new destinations, and keeps the operation both sides
 * allow. drop() runs one last moveTo() and then offers the data, while cancel() leaves the
 * destination at once; both finish in end(), which puts the picture away and tells the source.
 */
#include "platform/ui/DraggingSession.h"

#include <algorithm>

#include "platform/ui/Application.h"
#include "platform/ui/DraggingDestination.h"
#include "platform/ui/DraggingSource.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

namespace gp {

namespace {
// Only the first item's types count, so a drag of several items is accepted or refused by what the
// first one holds.
bool accepts(const DraggingDestination& d, const std::vector<DraggingItem>& items) {
  if (items.empty()) return false;
  for (const auto& type : d.registeredDraggedTypes())
    if (items.front().item.hasType(type)) return true;
  return false;
}
}  // namespace

DraggingSession* DraggingSession::begin(View& view, std::vector<DraggingItem> items, const Event& e,
                                        DraggingSource* source) {
  auto* window = dynamic_cast<Window*>(view.host());
  if (!window || items.empty()) return nullptr;
  Application& app = window->application();
  Point start = window->convertPointToScreen(e.locationInHost);
  app.setDraggingSession(
      std::make_unique<DraggingSession>(app, std::move(items), source, view.weak_from_this(), start));
  DraggingSession* session = app.draggingSession();
  app.showDragImage(session->items().front().contents, session->imageFrame());
  if (source) source->draggingSessionWillBegin(*session, start);
  return session;
}

DraggingSession::DraggingSession(Application& app, std::vector<DraggingItem> items, DraggingSource* source,
                                 std::weak_ptr<View> sourceView, Point startScreen)
    : app_(app),
      items_(std::move(items)),
      source_(source),
      sourceView_(std::move(sourceView)),
      sequence_(app.nextDragSequence()),
      start_(startScreen),
      location_(startScreen) {
  View* view = sourceView_.lock().get();
  auto* window = view ? dynamic_cast<Window*>(view->host()) : nullptr;
  if (window && !items_.empty())
    startImage_ = window->convertRectToScreen(view->convertRectTo(items_.front().draggingFrame, nullptr));
  if (startImage_.isEmpty() && !items_.empty()) {
    // No frame on screen: the picture is centred on the pointer.
    const Size s = items_.front().draggingFrame.size;
    // A 40 by 20 picture with the pointer at (100, 50) gets its origin at (80, 40).
    startImage_ = Rect::make(startScreen.x - s.width / 2, startScreen.y - s.height / 2, s.width, s.height);
  }
}

DraggingSession::~DraggingSession() = default;

DraggingSource* DraggingSession::source() const { return sourceView_.expired() ? nullptr : source_; }

View* DraggingSession::sourceView() const { return sourceView_.lock().get(); }

void DraggingSession::moveTo(Point screen, Modifiers) {
  if (ended_) return;
  location_ = screen;
  app_.moveDragImage(imageFrame());
  if (DraggingSource* s = source()) s->draggingSessionMoved(*this, screen);
  // The deepest view under the pointer that takes one of the dragged types.
  std::shared_ptr<View> found;
  DraggingDestination* handler = nullptr;
  Window* window = app_.windowAt(screen).ours;
  if (window) {
    // The walk climbs from the hit view through its superviews, so a plain subview inside a
    // destination doesn't block the drop.
    for (View* v = window->viewAt(window->convertPointFromScreen(screen)); v; v = v->superview()) {
      auto* d = dynamic_cast<DraggingDestination*>(v);
      if (d && accepts(*d, items_)) {
        found = v->weak_from_this().lock();
        handler = d;
        break;
      }
    }
  }
  std::shared_ptr<View> current = destination_.lock();
  if (found != current) {
    // The old destination hears the exit before the new one is entered. This also resets
    // operation_, so it stays kNone when no view here accepts.
    leaveDestination();
    destination_ = found;
    destinationHandler_ = handler;
    if (!handler) return;
    DraggingInfo info(*this, window);
    // Only bits that both sides allow survive: an answer of kCopy | kMove (17) to a source
    // allowing kCopy (1) leaves 1; a source allowing only kDelete (32) leaves 0, and drop() then
    // offers nothing.
    operation_ = handler->draggingEntered(info) & info.draggingSourceOperationMask();
    return;
  }
  if (!handler) return;
  DraggingInfo info(*this, window);
  operation_ = handler->draggingUpdated(info) & info.draggingSourceOperationMask();
}

void DraggingSession::leaveDestination() {
  std::shared_ptr<View> current = destination_.lock();
  // The handler is a bare pointer to part of the view, so it is used only while the view can still
  // be locked.
  if (current && destinationHandler_) {
    DraggingInfo info(*this, dynamic_cast<Window*>(current->host()));
    destinationHandler_->draggingExited(info);
  }
  destination_.reset();
  destinationHandler_ = nullptr;
  operation_ = dragop::kNone;
}

DragOperation DraggingSession::drop(Point screen) {
  if (ended_) return dragop::kNone;
  // Brings the destination and its operation up to date for the release point, which may differ
  // from the last movement.
  moveTo(screen);
  std::shared_ptr<View> target = destination_.lock();
  DragOperation done = dragop::kNone;
  if (target && destinationHandler_ && operation_ != dragop::kNone) {
    DraggingInfo info(*this, dynamic_cast<Window*>(target->host()));
    // A refusal leaves done at kNone, so the source hears that nothing was done, and
    // concludeDragOperation() isn't called.
    if (destinationHandler_->performDragOperation(info)) {
      done = operation_;
      destinationHandler_->concludeDragOperation(info);
    }
  } else {
    leaveDestination();
  }
  end(screen, done);
  return done;
}

void DraggingSession::cancel() {
  if (ended_) return;
  leaveDestination();
  end(location_, dragop::kNone);
}

void DraggingSession::end(Point screen, DragOperation op) {
  // Set before the calls out, so a source that calls cancel() or drop() from
  // draggingSessionEnded() returns at once.
  ended_ = true;
  // A drop that did nothing may send the picture back to where it came from.
  app_.endDragImage(op == dragop::kNone && animatesToStartingPositionsOnCancelOrFail ? std::optional<Rect>(startImage_)
                                                                                     : std::nullopt);
  destination_.reset();
  destinationHandler_ = nullptr;
  if (DraggingSource* s = source()) s->draggingSessionEnded(*this, screen, op);
}

Point DraggingInfo::draggingLocation() const {
  return window_ ? window_->convertPointFromScreen(session_.location()) : session_.location();
}

std::optional<std::string> DraggingInfo::string(std::string_view type) const {
  if (session_.items().empty()) return std::nullopt;
  return session_.items().front().item.string(type);
}

// With no source, or once its view has gone, every bit is allowed, so the masking in moveTo()
// leaves the destination's answer as it is.
DragOperation DraggingInfo::draggingSourceOperationMask() const {
  // Every destination a session can find is one of our own views.
  if (!session_.source()) return dragop::kEvery;
  return session_.source()->draggingSourceOperationMask(session_);
}

}  // namespace gp
