/*
 * Stacks a window's content view, title bar and resize grip, and moves the window when a press on
 * its title bar or movable background is dragged. styleDidChange creates or drops the title bar
 * and grip to match the window's style, and layout later gives the parts their frames. Both it and
 * setContentView finish with raiseBorder, since either may add a view in front of the grip. A drag
 * runs from mouseDown through mouseDragged to mouseUp, with tracking_ telling whether it is ours
 * or goes on to View.
 */
#include "platform/ui/WindowFrameView.h"

#include <algorithm>

#include "platform/ui/TitlebarView.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowResizeBorder.h"

namespace gp {

namespace {
constexpr double kTitledCornerRadius = 10;
}

WindowFrameView::WindowFrameView(Window& window) : window_(window) {
  setIdentifier("window.frame");
  setAutoresizesSubviews(false);  // layout() places the content and the title bar
}

void WindowFrameView::setContentView(std::shared_ptr<View> view) {
  if (content_ == view) return;
  if (content_) content_->removeFromSuperview();
  content_ = std::move(view);
  if (content_) {
    if (titlebar_)
      addSubview(content_, Ordering::Below, titlebar_.get());
    else
      addSubview(content_);
  }
  raiseBorder();
  setNeedsLayout();
}

void WindowFrameView::raiseBorder() {
  if (!border_) return;
  // The last subview is the frontmost, so a grip already there is left alone rather than taken out
  // and added again.
  if (!subviews().empty() && subviews().back() == border_) return;
  border_->removeFromSuperview();
  addSubview(border_);
}

void WindowFrameView::styleDidChange() {
  bool titled = window_.hasStyle(windowstyle::kTitled);
  if (titled && !titlebar_) {
    titlebar_ = std::make_shared<TitlebarView>(window_);
    addSubview(titlebar_);
  } else if (!titled && titlebar_) {
    titlebar_->removeFromSuperview();
    titlebar_.reset();
  }
  if (titlebar_) titlebar_->refresh();
  const bool resizable = window_.hasStyle(windowstyle::kResizable);
  if (resizable && !border_) {
    // The grip is only created here; raiseBorder below adds it to the tree, after any new title
    // bar.
    border_ = std::make_shared<WindowResizeBorder>(window_);
  } else if (!resizable && border_) {
    border_->removeFromSuperview();
    border_.reset();
  }
  raiseBorder();
  layer()->cornerRadius = titled ? kTitledCornerRadius : 0;
  layer()->masksToBounds = titled;
  setNeedsLayout();
}

void WindowFrameView::backgroundDidChange() { setBackgroundColor(window_.backgroundColor()); }

void WindowFrameView::viewDidChangeEffectiveAppearance() {
  if (titlebar_) titlebar_->setNeedsDisplay();
}

void WindowFrameView::layout() {
  View::layout();
  Size size = bounds().size;
  if (content_) content_->setFrame(window_.contentRectForFrameRect(Rect::ofSize(size)));
  // y runs up, so the title bar's origin is one bar height below the top edge.
  if (titlebar_)
    titlebar_->setFrame(Rect::make(0, size.height - Window::kTitlebarHeight, size.width, Window::kTitlebarHeight));
  if (border_) border_->setFrame(Rect::ofSize(size));
}

void WindowFrameView::mouseDown(const Event& e) {
  Point p = e.locationInHost;
  Size size = bounds().size;
  tracking_ = Tracking::None;
  if ((window_.hasStyle(windowstyle::kTitled) && p.y >= size.height - Window::kTitlebarHeight) ||
      window_.isMovableByWindowBackground())
    tracking_ = Tracking::Move;
  if (tracking_ == Tracking::None) {
    View::mouseDown(e);
    return;
  }
  // The press and the frame are kept as they were at the start, and each drag step is measured
  // from them, so rounding or skipped events do not add up.
  startScreen_ = window_.convertPointToScreen(p);
  startFrame_ = window_.frame();
}

void WindowFrameView::mouseDragged(const Event& e) {
  if (tracking_ == Tracking::None) {
    View::mouseDragged(e);
    return;
  }
  // The window may have moved under the pointer already, so work in screen space.
  Point now = window_.convertPointToScreen(e.locationInHost);
  // With a start origin of (100, 200), a press at screen (150, 480) and the pointer now at (170,
  // 470), dx is 20 and dy is -10, so the origin becomes (120, 190).
  double dx = now.x - startScreen_.x, dy = now.y - startScreen_.y;
  window_.setFrameOrigin({startFrame_.origin.x + dx, startFrame_.origin.y + dy});
}

void WindowFrameView::mouseUp(const Event& e) {
  Tracking was = tracking_;
  tracking_ = Tracking::None;
  if (was == Tracking::None) View::mouseUp(e);
}

}  // namespace gp
