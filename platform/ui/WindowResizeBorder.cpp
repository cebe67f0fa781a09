/*
 * Lets the user resize a window by its edges and corners. edgeAt decides which edge or corner a
 * point belongs to, and both hitTest and mouseDown rely on it, while resetCursorRects lays out the
 * same areas as rectangles. A press is first offered to the window server; if that declines,
 * tracking_ holds the edge and mouseDragged computes the frame from where the press began. mouseUp
 * ends such a drag and tells the delegate.
 */
#include "platform/ui/WindowResizeBorder.h"

#include <algorithm>
#include <utility>

#include "platform/ui/Application.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowDelegate.h"

namespace gp {

namespace {

CursorKind cursorFor(ResizeEdge edge) {
  switch (edge) {
    case ResizeEdge::Left:
    case ResizeEdge::Right: return CursorKind::ResizeLeftRight;
    case ResizeEdge::Top:
    case ResizeEdge::Bottom: return CursorKind::ResizeUpDown;
    // Opposite corners lie on the same diagonal and so share a shape.
    case ResizeEdge::TopLeft:
    case ResizeEdge::BottomRight: return CursorKind::ResizeDiagonalDown;
    case ResizeEdge::TopRight:
    case ResizeEdge::BottomLeft: return CursorKind::ResizeDiagonalUp;
  }
  return CursorKind::Arrow;
}

// A corner answers true to one horizontal and one vertical test of these four, which is how a
// single drag moves two edges.
bool pullsLeft(ResizeEdge e) { return e == ResizeEdge::Left || e == ResizeEdge::TopLeft || e == ResizeEdge::BottomLeft; }
bool pullsRight(ResizeEdge e) {
  return e == ResizeEdge::Right || e == ResizeEdge::TopRight || e == ResizeEdge::BottomRight;
}
bool pullsTop(ResizeEdge e) { return e == ResizeEdge::Top || e == ResizeEdge::TopLeft || e == ResizeEdge::TopRight; }
bool pullsBottom(ResizeEdge e) {
  return e == ResizeEdge::Bottom || e == ResizeEdge::BottomLeft || e == ResizeEdge::BottomRight;
}

}  // namespace

WindowResizeBorder::WindowResizeBorder(Window& window) : window_(window) {
  setIdentifier("window.resizeBorder");
  layer()->name = "resizeBorder";
}

std::optional<ResizeEdge> WindowResizeBorder::edgeAt(Point p, Size size) {
  // The far sides are excluded: in a window 400 wide, x 399 is inside and x 400 is not.
  if (p.x < 0 || p.y < 0 || p.x >= size.width || p.y >= size.height) return std::nullopt;
  const double left = p.x, right = size.width - p.x, bottom = p.y, top = size.height - p.y;
  // The bottom corners: whole squares.
  if (bottom < kCorner && right < kCorner) return ResizeEdge::BottomRight;
  // In a window narrower than two corners the squares overlap, and the right one, tested first,
  // wins: at width 20, x 10 is within 16 of both sides and gives BottomRight.
  if (bottom < kCorner && left < kCorner) return ResizeEdge::BottomLeft;
  // Outside the bottom squares a point must lie in the band to count. In a 400 by 300 window, (10,
  // 297) is 3 from the top and gives TopLeft, while (10, 290) is 10 from both the top and the left
  // and gives nothing.
  const bool nearLeft = left < kBand, nearRight = right < kBand, nearTop = top < kBand, nearBottom = bottom < kBand;
  if (!nearLeft && !nearRight && !nearTop && !nearBottom) return std::nullopt;
  // The top corners: the band's ends.
  if (top < kCorner && left < kCorner) return ResizeEdge::TopLeft;
  if (top < kCorner && right < kCorner) return ResizeEdge::TopRight;
  if (nearLeft) return ResizeEdge::Left;
  if (nearRight) return ResizeEdge::Right;
  if (nearTop) return ResizeEdge::Top;
  return ResizeEdge::Bottom;
}

View* WindowResizeBorder::hitTest(Point pointInSuperview) {
  if (isHidden()) return nullptr;
  const Point local = convertFromSuperview(pointInSuperview);
  return edgeAt(local, bounds().size) ? this : nullptr;
}

// These rectangles must match edgeAt, or the pointer would promise a resize that a press there
// does not give. The heights of the side strips stop at zero for windows lower than two bands.
void WindowResizeBorder::resetCursorRects() {
  const Size s = bounds().size;
  const double w = s.width, h = s.height;
  // The edges, then the corners: the last rectangle added under the point decides.
  addCursorRect(Rect::make(0, kBand, kBand, std::max(0.0, h - 2 * kBand)), CursorKind::ResizeLeftRight);
  addCursorRect(Rect::make(w - kBand, kBand, kBand, std::max(0.0, h - 2 * kBand)), CursorKind::ResizeLeftRight);
  addCursorRect(Rect::make(0, h - kBand, w, kBand), CursorKind::ResizeUpDown);
  addCursorRect(Rect::make(0, 0, w, kBand), CursorKind::ResizeUpDown);
  // Each top corner is an L made of two strips. At 400 by 300 the left one is 6 by 16 at (0, 284)
  // and 16 by 6 at (0, 294); the bottom corners are full squares.
  addCursorRect(Rect::make(0, h - kCorner, kBand, kCorner), cursorFor(ResizeEdge::TopLeft));
  addCursorRect(Rect::make(0, h - kBand, kCorner, kBand), cursorFor(ResizeEdge::TopLeft));
  addCursorRect(Rect::make(w - kBand, h - kCorner, kBand, kCorner), cursorFor(ResizeEdge::TopRight));
  addCursorRect(Rect::make(w - kCorner, h - kBand, kCorner, kBand), cursorFor(ResizeEdge::TopRight));
  addCursorRect(Rect::make(0, 0, kCorner, kCorner), cursorFor(ResizeEdge::BottomLeft));
  addCursorRect(Rect::make(w - kCorner, 0, kCorner, kCorner), cursorFor(ResizeEdge::BottomRight));
}

void WindowResizeBorder::mouseDown(const Event& e) {
  // Drops any earlier resize, so a press that hits no edge or goes to the window manager leaves
  // mouseDragged and mouseUp with nothing to do.
  tracking_.reset();
  const std::optional<ResizeEdge> edge = edgeAt(convertPointFrom(e.locationInHost, nullptr), bounds().size);
  if (!edge) return;
  Application& app = window_.application();
  const Point pressed = window_.convertPointToScreen(e.locationInHost);
  if (app.server().beginUserResize(window_.windowNumber(), *edge, toScreenPoint(pressed))) {
    // The manager has the pointer now; the press ends here for us.
    app.notePressTakenByDesktop();
    return;
  }
  tracking_ = edge;
  startScreen_ = window_.convertPointToScreen(e.locationInHost);
  startFrame_ = window_.frame();
}

void WindowResizeBorder::mouseDragged(const Event& e) {
  if (!tracking_) return;
  // The window moves under the pointer as it grows: screen space.
  const Point now = window_.convertPointToScreen(e.locationInHost);
  const double dx = now.x - startScreen_.x, dy = now.y - startScreen_.y;
  const Size min = window_.minSize();
  // At least one point each way, so a window with no minimum size cannot be dragged to nothing or
  // turned inside out.
  const double minW = std::max(1.0, min.width), minH = std::max(1.0, min.height);
  double left = startFrame_.minX(), right = startFrame_.maxX();
  double bottom = startFrame_.minY(), top = startFrame_.maxY();
  // The pulled edge stops at the minimum while the opposite one stays put. With left at 100, right
  // at 500, a minimum of 200 and dx 350, left is the smaller of 450 and 300, so the width ends at
  // 200.
  if (pullsLeft(*tracking_)) left = std::min(left + dx, right - minW);
  if (pullsRight(*tracking_)) right = std::max(right + dx, left + minW);
  if (pullsTop(*tracking_)) top = std::max(top + dy, bottom + minH);
  if (pullsBottom(*tracking_)) bottom = std::min(bottom + dy, top - minH);
  // Both edges come from the start frame, so after overshooting the minimum the edge moves again
  // only once the pointer is back past the limit.
  window_.setFrame(Rect::make(left, bottom, right - left, top - bottom));
}

void WindowResizeBorder::mouseUp(const Event&) {
  // Clears the resize before the delegate runs, and returns without a call when the release
  // belongs to no resize followed here.
  if (!std::exchange(tracking_, std::nullopt)) return;
  if (window_.delegate()) window_.delegate()->windowDidEndLiveResize(window_);
}

}  // namespace gp
