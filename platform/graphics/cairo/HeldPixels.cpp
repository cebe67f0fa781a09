#include "platform/graphics/cairo/HeldPixels.h"

#include <algorithm>

namespace gp::cairo {

namespace {

// A pixel's far edges are looked at a shade in: on the clip's edge counts,
// and cairo_in_clip leaves out its extents' far edges.
constexpr double kHeldShade = 1.0 / 512;

// The first whole line in [from, to] the clip holds, `to` known held: a
// convex clip holds a run of them, so the ones before it are not. A side of
// the box inside the clip (one a part's rectangle made) is held at once;
// else `guess` (a card's corners cut as deep as each other) is tried, and
// the run's start halved for only where it was wrong.
template <class Holds>
int firstHeldLine(int from, int to, int guess, Holds&& holds) {
  if (holds(from)) return from;
  ++from;
  if (from < to) {
    guess = std::clamp(guess, from, to);
    if (!holds(guess))
      from = guess + 1;
    else if (guess == from || !holds(guess - 1))
      return guess;
    else
      to = guess - 1;
  }
  while (from < to) {
    const int mid = from + (to - from) / 2;
    if (holds(mid))
      to = mid;
    else
      from = mid + 1;
  }
  return from;
}

// The last whole line in [from, to] the clip holds, `from` known held.
template <class Holds>
int lastHeldLine(int from, int to, int guess, Holds&& holds) {
  if (holds(to)) return to;
  --to;
  if (from < to) {
    guess = std::clamp(guess, from, to);
    if (!holds(guess))
      to = guess - 1;
    else if (guess == to || !holds(guess + 1))
      return guess;
    else
      from = guess + 1;
  }
  while (from < to) {
    const int mid = from + (to - from + 1) / 2;
    if (holds(mid))
      from = mid;
    else
      to = mid - 1;
  }
  return from;
}

}  // namespace

HeldPixels heldPixels(cairo_t* cr, const PixelBox& box) {
  const int x0 = box.x0, y0 = box.y0, x1 = box.x1, y1 = box.y1;
  // None found: the columns' band empty at the left, the rows' below the box,
  // so that all of the box is one rest part.
  int xa = x0, xb = x0, ya = y1, yb = y1;
  if (!box.isEmpty()) {
    // The line at height v across the box, and the one at u down it.
    const auto rowLine = [&](double v) { return cairo_in_clip(cr, x0, v) && cairo_in_clip(cr, x1 - kHeldShade, v); };
    const auto columnLine = [&](double u) { return cairo_in_clip(cr, u, y0) && cairo_in_clip(cr, u, y1 - kHeldShade); };
    // The middle row held: rows above it up to where the clip first holds
    // their top edge, and below it down to the last bottom edge it holds.
    // Each cut after the first is guessed as deep as it (a card's corners
    // are alike), which saves most of the halving: where the clip's edge
    // bends, each cairo_in_clip follows the curves there.
    int cut = -1;
    const int ym = y0 + (y1 - y0 - 1) / 2;
    if (rowLine(ym) && rowLine(ym + 1 - kHeldShade)) {
      ya = firstHeldLine(y0, ym, y0 + (ym - y0) / 2, [&](int v) { return rowLine(v); });
      cut = ya - y0;
      yb = lastHeldLine(ym + 1, y1, y1 - cut, [&](int v) { return rowLine(v - kHeldShade); });
    }
    const int xm = x0 + (x1 - x0 - 1) / 2;
    if (columnLine(xm) && columnLine(xm + 1 - kHeldShade)) {
      xa = firstHeldLine(x0, xm, cut < 0 ? x0 + (xm - x0) / 2 : x0 + cut, [&](int u) { return columnLine(u); });
      if (cut < 0) cut = xa - x0;
      xb = lastHeldLine(xm + 1, x1, x1 - cut, [&](int u) { return columnLine(u - kHeldShade); });
    }
  }
  HeldPixels out;
  out.held[0] = {x0, ya, x1, yb};
  out.held[1] = {xa, y0, xb, ya};
  out.held[2] = {xa, yb, xb, y1};
  out.rest[0] = {x0, y0, xa, ya};
  out.rest[1] = {xb, y0, x1, ya};
  out.rest[2] = {x0, yb, xa, y1};
  out.rest[3] = {xb, yb, x1, y1};
  return out;
}

}  // namespace gp::cairo
