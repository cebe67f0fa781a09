#pragma once
// Points, sizes and rectangles on the screens, in points, for the desktop
// services. Which way y grows is said by each service that hands one out:
// window-list and accessibility geometry put the origin at the top-left corner
// of the primary display with y growing downwards; screen frames and the
// pointer use the bottom-left corner with y growing upwards.
namespace gp {

struct ScreenPoint {
  double x = 0, y = 0;
  bool operator==(const ScreenPoint&) const = default;
};

struct ScreenSize {
  double width = 0, height = 0;
  bool operator==(const ScreenSize&) const = default;
};

struct ScreenRect {
  double x = 0, y = 0, width = 0, height = 0;

  static constexpr ScreenRect make(ScreenPoint origin, ScreenSize size) {
    return {origin.x, origin.y, size.width, size.height};
  }
  constexpr ScreenPoint origin() const { return {x, y}; }
  constexpr ScreenSize size() const { return {width, height}; }
  constexpr double maxX() const { return x + width; }
  constexpr double maxY() const { return y + height; }
  constexpr ScreenPoint center() const { return {x + width / 2, y + height / 2}; }
  constexpr double area() const { return width * height; }
  // Half-open, so two rectangles that share an edge never both contain a point.
  constexpr bool contains(ScreenPoint p) const {
    return p.x >= x && p.x < maxX() && p.y >= y && p.y < maxY();
  }
  bool operator==(const ScreenRect&) const = default;
};

}  // namespace gp
