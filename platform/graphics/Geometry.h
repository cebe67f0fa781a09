/*
 * Plain value types whose operations return new values and leave the operands alone. A Rect may
 * carry a negative size: its edges are sorted when read, and the tests and combinations are built
 * on those edges, so they work for either sign. Code that reads origin and size directly must call
 * standardized() first.
 */
#pragma once
// Points, sizes and rectangles in points (not pixels). Layer geometry uses
// the unflipped convention (y grows upwards) unless a layer says otherwise;
// these types carry no orientation of their own.
#include <algorithm>
#include <cmath>

namespace gp {

struct Point {
  double x = 0, y = 0;

  constexpr Point operator+(Point o) const { return {x + o.x, y + o.y}; }
  constexpr Point operator-(Point o) const { return {x - o.x, y - o.y}; }
  constexpr Point operator*(double k) const { return {x * k, y * k}; }
  bool operator==(const Point&) const = default;
};

struct Size {
  double width = 0, height = 0;

  constexpr Size operator*(double k) const { return {width * k, height * k}; }
  bool operator==(const Size&) const = default;
};

struct Rect {
  Point origin;
  Size size;

  static constexpr Rect make(double x, double y, double w, double h) { return {{x, y}, {w, h}}; }
  static constexpr Rect ofSize(Size s) { return {{0, 0}, s}; }

  constexpr double minX() const { return std::min(origin.x, origin.x + size.width); }
  constexpr double maxX() const { return std::max(origin.x, origin.x + size.width); }
  constexpr double minY() const { return std::min(origin.y, origin.y + size.height); }
  constexpr double maxY() const { return std::max(origin.y, origin.y + size.height); }
  // Right for a negative width as well: origin 10 and width -4 give 8, the middle of 6…10.
  constexpr double midX() const { return origin.x + size.width / 2; }
  constexpr double midY() const { return origin.y + size.height / 2; }
  constexpr double width() const { return size.width < 0 ? -size.width : size.width; }
  constexpr double height() const { return size.height < 0 ? -size.height : size.height; }
  constexpr Point center() const { return {midX(), midY()}; }
  // Only a zero side counts as empty; a negative size still covers an area once flipped.
  constexpr bool isEmpty() const { return size.width == 0 || size.height == 0; }

  // Negative sizes flipped into positive ones.
  constexpr Rect standardized() const { return make(minX(), minY(), width(), height()); }
  // Positive insets shrink; a rectangle never gets a negative size.
  constexpr Rect insetBy(double dx, double dy) const {
    Rect r = standardized();
    // The clamp stops an inset past the middle from turning the rectangle inside out: width 10
    // inset by 6 gives 0, not -2, and the result sits at the old centre. Negative insets grow it.
    double w = std::max(0.0, r.size.width - 2 * dx), h = std::max(0.0, r.size.height - 2 * dy);
    return make(r.midX() - w / 2, r.midY() - h / 2, w, h);
  }
  constexpr Rect offsetBy(double dx, double dy) const {
    return {{origin.x + dx, origin.y + dy}, size};
  }
  constexpr bool contains(Point p) const {
    // The minimum edges belong to the rectangle and the maximum ones do not, so of two rectangles
    // side by side only one contains a point on their shared edge.
    return p.x >= minX() && p.x < maxX() && p.y >= minY() && p.y < maxY();
  }
  constexpr bool intersects(const Rect& o) const {
    return minX() < o.maxX() && o.minX() < maxX() && minY() < o.maxY() && o.minY() < maxY();
  }
  constexpr Rect intersection(const Rect& o) const {
    double x0 = std::max(minX(), o.minX()), y0 = std::max(minY(), o.minY());
    double x1 = std::min(maxX(), o.maxX()), y1 = std::min(maxY(), o.maxY());
    // Rectangles that are apart or only touch give the zero rectangle at the origin, so its
    // position says nothing about where they were.
    if (x1 <= x0 || y1 <= y0) return {};
    return make(x0, y0, x1 - x0, y1 - y0);
  }
  // Union; an empty rectangle contributes nothing.
  constexpr Rect united(const Rect& o) const {
    // Without this a default rectangle would drag the union to the origin: with (10, 10, 5, 5) it
    // would give (0, 0, 15, 15).
    if (isEmpty()) return o.standardized();
    if (o.isEmpty()) return standardized();
    double x0 = std::min(minX(), o.minX()), y0 = std::min(minY(), o.minY());
    double x1 = std::max(maxX(), o.maxX()), y1 = std::max(maxY(), o.maxY());
    return make(x0, y0, x1 - x0, y1 - y0);
  }
  // Smallest rectangle with integral edges that contains this one.
  Rect integral() const {
    double x0 = std::floor(minX()), y0 = std::floor(minY());
    // The size comes from the rounded edges, not from rounding the width: 0.5…2.2 becomes 0…3,
    // while its width of 1.7 rounded up would end at 2.
    return make(x0, y0, std::ceil(maxX()) - x0, std::ceil(maxY()) - y0);
  }
  bool operator==(const Rect&) const = default;
};

struct EdgeInsets {
  double top = 0, left = 0, bottom = 0, right = 0;
  bool operator==(const EdgeInsets&) const = default;
};

}  // namespace gp
