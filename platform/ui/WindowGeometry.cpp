/*
 * Keeps a window's frame, its content and its state on the server in step. Code that sets a frame
 * comes through setFrame, which ends any frame animation and passes the rectangle to
 * setFrameInternal; that stores it, places the frame view, syncs the server and then tells the
 * delegate. The content and frame conversions are a pair that differ by the title bar height, and
 * setContentSize uses both to reach setFrame.
 */
#include <algorithm>

#include "platform/foundation/ThreadChecks.h"
#include "platform/ui/Application.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowAnimations.h"
#include "platform/ui/WindowDelegate.h"
#include "platform/ui/WindowFrameView.h"
#include "platform/ui/WindowServer.h"

namespace gp {

void Window::setFrame(const Rect& frame, bool display) {
  GP_CHECK_OWNER(thread_);
  animations_->cancelFrame();
  setFrameInternal(frame, false);
  if (display) updateIfNeeded();
}

void Window::setFrameInternal(const Rect& frame, bool) {
  Rect r = frame.standardized();
  // Compared after standardizing, so the same rectangle written with a negative size counts as no
  // change and causes neither a sync nor a delegate call.
  if (r == frame_) return;
  Rect old = frame_;
  frame_ = r;
  placeFrameView();
  syncServer();
  if (!delegate_) return;
  // The delegate comes last, so its hooks see the new frame already in place. A change of both
  // origin and size reports the move first, then the resize.
  if (old.origin != r.origin) delegate_->windowDidMove(*this);
  if (old.size != r.size) delegate_->windowDidResize(*this);
}

void Window::desktopDidResizeForUser() {
  if (delegate_) delegate_->windowDidEndLiveResize(*this);
}

void Window::placeFrameView() {
  setOriginOnScreen(frame_.origin);
  // Must be read before the next line overwrites the host's size, or no resize would be noticed.
  bool resized = contentSize() != frame_.size;
  ViewHost::setContentSize(frame_.size);
  if (auto s = screen()) setBackingScale(s->backingScaleFactor());
  if (resized) {
    // The content follows at once, so its frame is right before the next layout pass.
    if (content_) content_->setFrame(contentRectForFrameRect(Rect::ofSize(frame_.size)));
    frameView_->setNeedsLayout();
  }
}

void Window::setContentSize(Size size) {
  Rect content = contentRectForFrameRect(frame_);
  // For content at y 100 and 300 high, the top is at 400; a new height of 200 moves y to 200, so
  // the window grows and shrinks at its bottom edge.
  content.origin.y = content.maxY() - size.height;  // the top edge stays
  content.size = size;
  setFrame(frameRectForContentRect(content));
}

// Nonzero only where the content runs under the title bar. For other titled windows
// contentRectForFrameRect has already taken the height off, so contentLayoutRect does not subtract
// it twice.
double Window::titlebarInset() const {
  return hasStyle(windowstyle::kTitled) && hasStyle(windowstyle::kFullSizeContentView) ? kTitlebarHeight : 0;
}

// A frame shorter than the title bar gives content of zero height, so converting that back yields
// a taller frame than the one given.
Rect Window::contentRectForFrameRect(const Rect& frame) const {
  Rect r = frame.standardized();
  if (hasStyle(windowstyle::kTitled) && !hasStyle(windowstyle::kFullSizeContentView))
    r.size.height = std::max(0.0, r.size.height - kTitlebarHeight);
  return r;
}

Rect Window::frameRectForContentRect(const Rect& content) const {
  Rect r = content.standardized();
  if (hasStyle(windowstyle::kTitled) && !hasStyle(windowstyle::kFullSizeContentView))
    r.size.height += kTitlebarHeight;
  return r;
}

Rect Window::contentLayoutRect() const {
  Rect r = contentRectForFrameRect(Rect::ofSize(frame_.size));
  r.size.height = std::max(0.0, r.size.height - titlebarInset());
  return r;
}

void Window::center() {
  std::optional<Screen> s = screen();
  // A frame that matches no screen is centred on the main one; with no screen at all the window
  // stays where it is.
  if (!s) s = app_.mainScreen();
  if (!s) return;
  Rect v = s->visibleFrame();
  // Rounded to whole coordinates: a middle of 720 and a width of 501 give 469.5, which becomes
  // 470.
  setFrameOrigin({std::round(v.midX() - frame_.size.width / 2), std::round(v.midY() - frame_.size.height / 2)});
}

std::optional<Screen> Window::screen() const { return Screen::bestFor(app_.server(), frame_); }

Point Window::mouseLocationOutsideOfEventStream() const { return convertPointFromScreen(app_.mouseLocation()); }

void Window::animateFrame(const Rect& frame, TransitionTiming timing, std::function<void()> completion) {
  animations_->animateFrame(frame, timing, std::move(completion));
}

void Window::animateAlpha(double alpha, TransitionTiming timing, std::function<void()> completion) {
  animations_->animateAlpha(alpha, timing, std::move(completion));
}

bool Window::isAnimating() const { return animations_->isRunning(); }

Rect Window::presentationFrame(double t) const { return animations_->frameAt(t, frame_); }

double Window::presentationAlpha(double t) const { return animations_->alphaAt(t, alpha_); }

}  // namespace gp
