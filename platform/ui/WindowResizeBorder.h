#pragma once
// The grip of a resizable window whose frame we draw ourselves: a band along
// its four edges and its corners, over everything else in the window (its
// controls near an edge give way to it, as under a manager's border). The
// pointer takes the resize shape there. A press hands the resize to the
// desktop's window manager where it runs one (as title bars drawn by
// clients do), else the window follows the drag itself; either way the
// size the user gives is theirs (the delegate's windowDidEndLiveResize).
//
// Outside the band the view is not there for hit tests: presses, cursors
// and tool tips belong to what lies below. Window coordinates, y up (the
// bottom edge at y 0). Main thread only.
#include <optional>

#include "platform/graphics/Geometry.h"
#include "platform/ui/View.h"
#include "platform/ui/WindowServer.h"

namespace gp {

class Window;

class WindowResizeBorder : public View {
 public:
  // Points, whatever the scale. The band along each edge; along an edge
  // this far from a corner a press resizes both ways. The bottom corners
  // are whole squares of that side, so the rounded corner's visible pixels
  // are all grip; the top ones keep to the band, clear of the title bar's
  // buttons.
  static constexpr double kBand = 6;
  static constexpr double kCorner = 16;

  explicit WindowResizeBorder(Window& window);

  // The edge or corner a point of the window (window coordinates) resizes
  // from; none inside the band.
  static std::optional<ResizeEdge> edgeAt(Point p, Size window);

  View* hitTest(Point pointInSuperview) override;
  bool acceptsFirstMouse(const Event&) const override { return true; }
  void mouseDown(const Event& e) override;
  void mouseDragged(const Event& e) override;
  void mouseUp(const Event& e) override;
  void resetCursorRects() override;

 private:
  Window& window_;
  std::optional<ResizeEdge> tracking_;  // a resize we follow ourselves
  Point startScreen_;
  Rect startFrame_;
};

}  // namespace gp
