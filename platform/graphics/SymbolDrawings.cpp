// The drawings behind the symbol names, in em units with y growing downwards.
#include <cmath>
#include <numbers>

#include "platform/graphics/SymbolCatalog.h"

namespace gp::symbols {

namespace {

constexpr double kPi = std::numbers::pi;

Path line(Point a, Point b) { return Path().moveTo(a).lineTo(b); }
Path poly(std::initializer_list<Point> pts) { return Path().addPolyline(pts); }
Path closedPoly(std::initializer_list<Point> pts) { return Path().addPolyline(pts).close(); }
Path circle(Point c, double r) { return Path::ellipse(Rect::make(c.x - r, c.y - r, 2 * r, 2 * r)); }

// The part of circle (c1, r1) outside circle (c2, r2), as one closed outline.
Path crescent(Point c1, double r1, Point c2, double r2) {
  double dx = c2.x - c1.x, dy = c2.y - c1.y, d = std::hypot(dx, dy);
  // `a` is the distance from c1 along the line of centres to the chord through the two crossing
  // points, and `h` is half that chord. The moon below has d = 0.272, which gives a = 0.236 and h
  // = 0.298. The clamp keeps the root real when the circles don't cross; the centres must differ,
  // since d is a divisor.
  double a = (r1 * r1 - r2 * r2 + d * d) / (2 * d), h = std::sqrt(std::max(0.0, r1 * r1 - a * a));
  Point mid{c1.x + a * dx / d, c1.y + a * dy / d};
  Point p{mid.x - h * dy / d, mid.y + h * dx / d}, q{mid.x + h * dy / d, mid.y - h * dx / d};
  auto angle = [](Point c, Point x) { return std::atan2(x.y - c.y, x.x - c.x); };
  Path path;
  // The first arc goes from p to q on circle 1, the second back from q to p on circle 2 in the
  // opposite sense. Each starts where the other ends, so the two join into one outline.
  path.addArc(c1, r1, angle(c1, p), angle(c1, q), false);
  path.addArc(c2, r2, angle(c2, q), angle(c2, p), true);
  return path.close();
}

// `dx` moves the whole head sideways. The slashed pin passes 0.08 because its box is 0.8 wide
// instead of 0.64, which keeps the head centred at 0.32 + 0.08 = 0.4.
Path pinOutline(double dx) {
  return closedPoly({{dx + 0.12, 0}, {dx + 0.52, 0}, {dx + 0.44, 0.1}, {dx + 0.44, 0.34}, {dx + 0.62, 0.54},
                     {dx + 0.02, 0.54}, {dx + 0.2, 0.34}, {dx + 0.2, 0.1}});
}

// Here and below, a box measures the centre lines of the strokes, not their painted edges: points
// may lie on 0 and on the box's full size, and the catalog adds the stroke width around them.
SymbolDrawing xmark() { return {{0.72, 0.72}, {line({0, 0}, {0.72, 0.72}), line({0.72, 0}, {0, 0.72})}, {}}; }
SymbolDrawing plus() { return {{0.8, 0.8}, {line({0.4, 0}, {0.4, 0.8}), line({0, 0.4}, {0.8, 0.4})}, {}}; }
SymbolDrawing checkmark() { return {{0.86, 0.74}, {poly({{0, 0.42}, {0.3, 0.74}, {0.86, 0}})}, {}}; }
SymbolDrawing chevronUp() { return {{0.84, 0.46}, {poly({{0, 0.46}, {0.42, 0}, {0.84, 0.46}})}, {}}; }
SymbolDrawing chevronDown() { return {{0.84, 0.46}, {poly({{0, 0}, {0.42, 0.46}, {0.84, 0}})}, {}}; }
SymbolDrawing chevronRight() { return {{0.46, 0.84}, {poly({{0, 0}, {0.46, 0.42}, {0, 0.84}})}, {}}; }

SymbolDrawing code() {
  // The slash leans evenly about x = 0.65, the middle of the 1.3 box, and both chevrons are
  // centred on y = 0.4 like the slash.
  return {{1.3, 0.8},
          {poly({{0.32, 0.08}, {0, 0.4}, {0.32, 0.72}}), poly({{0.98, 0.08}, {1.3, 0.4}, {0.98, 0.72}}),
           line({0.76, 0}, {0.54, 0.8})},
          {}};
}

SymbolDrawing pin() { return {{0.64, 1.0}, {pinOutline(0), line({0.32, 0.54}, {0.32, 1.0})}, {}}; }
// The strokes are those of the plain pin, with the head filled as well, so both symbols have the
// same size and swapping one for the other moves nothing.
SymbolDrawing pinFill() { return {{0.64, 1.0}, {pinOutline(0), line({0.32, 0.54}, {0.32, 1.0})}, {pinOutline(0)}}; }
SymbolDrawing pinSlash() {
  return {{0.8, 1.0}, {pinOutline(0.08), line({0.4, 0.54}, {0.4, 1.0}), line({0.02, 0.06}, {0.78, 0.94})}, {}};
}

SymbolDrawing eyeSlash() {
  // A quadratic curve gets only halfway to its control point: the top lies at (0.4 - 0.12) / 2 =
  // 0.14 and the bottom at 0.66, inside the 0.8 box although the control points are outside it.
  Path eye = Path().moveTo({0.05, 0.4}).quadTo({0.55, -0.12}, {1.05, 0.4}).quadTo({0.55, 0.92}, {0.05, 0.4}).close();
  return {{1.1, 0.8}, {eye, line({0.12, 0.02}, {0.98, 0.78})}, {circle({0.55, 0.4}, 0.14)}};
}

SymbolDrawing asterisk() {
  std::vector<Path> spokes;
  for (double deg : {90.0, 30.0, 150.0}) {
    // Each spoke passes through the centre to both sides, so three angles give six arms. At 30
    // degrees dx is 0.346 and dy 0.2, a line from (0.054, 0.2) to (0.746, 0.6).
    double a = deg * kPi / 180, dx = 0.4 * std::cos(a), dy = 0.4 * std::sin(a);
    spokes.push_back(line({0.4 - dx, 0.4 - dy}, {0.4 + dx, 0.4 + dy}));
  }
  return {{0.8, 0.8}, spokes, {}};
}

SymbolDrawing terminal() {
  return {{1.0, 0.8},
          {Path::roundedRect(Rect::make(0, 0, 1.0, 0.8), 0.14), poly({{0.2, 0.24}, {0.38, 0.4}, {0.2, 0.56}}),
           line({0.46, 0.58}, {0.7, 0.58})},
          {}};
}

SymbolDrawing calendar() {
  // The page starts at 0.06 so that the two rings, from 0 to 0.12, straddle its top edge. The
  // filled header rounds only its upper corners, to follow the page's outline and end in a
  // straight lower edge.
  SymbolDrawing d{{0.9, 0.86},
                  {Path::roundedRect(Rect::make(0, 0.06, 0.9, 0.8), 0.12), line({0.24, 0}, {0.24, 0.12}),
                   line({0.66, 0}, {0.66, 0.12})},
                  {Path::roundedRect(Rect::make(0, 0.06, 0.9, 0.2), 0.12, kCornerMinXMinY | kCornerMaxXMinY)}};
  // Two rows of three day dots; the upper row begins at 0.44 - 0.05 = 0.39, clear of the header,
  // which ends at 0.26.
  for (double y : {0.44, 0.64})
    for (double x : {0.22, 0.45, 0.68}) d.fills.push_back(circle({x, y}, 0.05));
  return d;
}

SymbolDrawing clockArrow() {
  Path arc;
  // The ends lie 18 degrees to either side of due left. The one at 0.9 pi falls near (0.14, 0.58),
  // where the arrowhead's tip is set at (0.13, 0.6); a change of radius or angle must move the
  // head too.
  arc.addArc({0.52, 0.46}, 0.4, kPi * 1.1, kPi * 0.9, false);
  return {{1.0, 0.9},
          {arc, poly({{0.0, 0.46}, {0.13, 0.6}, {0.27, 0.47}}), poly({{0.52, 0.24}, {0.52, 0.48}, {0.68, 0.58}})},
          {}};
}

SymbolDrawing moonZzz() {
  return {{1.0, 0.9},
          {poly({{0.66, 0.04}, {0.88, 0.04}, {0.66, 0.26}, {0.88, 0.26}}),
           poly({{0.82, 0.4}, {0.96, 0.4}, {0.82, 0.54}, {0.96, 0.54}})},
          {crescent({0.4, 0.52}, 0.38, {0.62, 0.36}, 0.3)}};
}

SymbolDrawing display() {
  return {{1.0, 0.84},
          {Path::roundedRect(Rect::make(0, 0, 1.0, 0.64), 0.08), line({0.5, 0.64}, {0.5, 0.82}),
           line({0.28, 0.84}, {0.72, 0.84})},
          {}};
}

SymbolDrawing chartBar() {
  // In each bar y and height add up to 0.84, so all three stand on the box's bottom edge.
  return {{0.9, 0.84},
          {Path::roundedRect(Rect::make(0, 0.46, 0.22, 0.38), 0.05),
           Path::roundedRect(Rect::make(0.34, 0.22, 0.22, 0.62), 0.05),
           Path::roundedRect(Rect::make(0.68, 0, 0.22, 0.84), 0.05)},
          {}};
}

SymbolDrawing gearshape() {
  Path gear;
  Point c{0.45, 0.45};
  for (int k = 0; k < 8; ++k) {
    double a = k * kPi / 4;
    // One tooth: up from the root radius 0.34 to the tip at 0.45, across, and down again. Teeth
    // are pi / 4 = 0.785 apart and span 0.6, which leaves 0.185 radians of valley, drawn as the
    // straight line to the next tooth's first point.
    for (auto [da, r] : {std::pair{-0.3, 0.34}, {-0.17, 0.45}, {0.17, 0.45}, {0.3, 0.34}}) {
      Point p{c.x + r * std::cos(a + da), c.y + r * std::sin(a + da)};
      if (gear.isEmpty()) gear.moveTo(p);
      else gear.lineTo(p);
    }
  }
  gear.close();
  return {{0.9, 0.9}, {gear, circle(c, 0.14)}, {}};
}

SymbolDrawing warningTriangle() {
  return {{1.0, 0.88},
          {closedPoly({{0.5, 0}, {1.0, 0.88}, {0, 0.88}}), line({0.5, 0.32}, {0.5, 0.58})},
          {circle({0.5, 0.72}, 0.055)}};
}

SymbolDrawing macwindow() {
  return {{1.0, 0.8}, {Path::roundedRect(Rect::make(0, 0, 1.0, 0.8), 0.12), line({0, 0.22}, {1.0, 0.22})}, {}};
}

SymbolDrawing link() {
  auto capsule = [](Point centre) {
    Path p = Path::roundedRect(Rect::make(-0.3, -0.14, 0.6, 0.28), 0.14);
    // The capsule is built around the origin, so it turns about its own middle before it is moved;
    // the other order would swing it away from `centre`. Both centres lie on the tilted axis 0.34
    // apart, so the 0.6 long links overlap by 0.26.
    return p.transformed(AffineTransform::rotation(-kPi / 4).then(AffineTransform::translation(centre.x, centre.y)));
  };
  return {{0.9, 0.9}, {capsule({0.33, 0.57}), capsule({0.57, 0.33})}, {}};
}

}  // namespace

// A drawing can be found only through a row here. The order of rows is free because the catalog
// sorts them, but names must be unique, since a lookup returns a single match.
std::vector<std::pair<std::string, SymbolDrawing (*)()>> all() {
  return {
      {"asterisk", asterisk},
      {"calendar", calendar},
      {"chart.bar", chartBar},
      {"checkmark", checkmark},
      {"chevron.down", chevronDown},
      {"chevron.left.forwardslash.chevron.right", code},
      {"chevron.right", chevronRight},
      {"chevron.up", chevronUp},
      {"clock.arrow.circlepath", clockArrow},
      {"display", display},
      {"exclamationmark.triangle", warningTriangle},
      {"eye.slash", eyeSlash},
      {"gearshape", gearshape},
      {"link", link},
      {"macwindow", macwindow},
      {"moon.zzz.fill", moonZzz},
      {"pin", pin},
      {"pin.fill", pinFill},
      {"pin.slash", pinSlash},
      {"plus", plus},
      {"terminal", terminal},
      {"xmark", xmark},
  };
}

}  // namespace gp::symbols
