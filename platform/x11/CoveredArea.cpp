/*
 * Cuts each upper rectangle out of what remains of the window, stopping as soon as nothing is
 * left.
 */
#include "platform/x11/CoveredArea.h"

#include <algorithm>
#include <cstdint>

namespace gp {

namespace {

struct Box {
  int64_t x0, y0, x1, y1;
  bool empty() const { return x0 >= x1 || y0 >= y1; }
};

// The far edges are summed in 64 bits so that position plus size cannot overflow.
Box boxOf(const PixelRect& r) { return {r.x, r.y, int64_t{r.x} + r.width, int64_t{r.y} + r.height}; }

// What of `b` lies outside `cut`: up to four boxes.
void subtract(const Box& b, const Box& cut, std::vector<Box>& out) {
  const Box i{std::max(b.x0, cut.x0), std::max(b.y0, cut.y0), std::min(b.x1, cut.x1), std::min(b.y1, cut.y1)};
  if (i.empty()) {
    out.push_back(b);
    return;
  }
  // Full-width bands above and below, then sides only as tall as the cut, so pieces never overlap.
  // Cutting 2,2 to 8,8 from a 10 by 10 box leaves two 10 by 2 bands and two 2 by 6 sides.
  for (const Box& piece : {Box{b.x0, b.y0, b.x1, i.y0}, Box{b.x0, i.y1, b.x1, b.y1}, Box{b.x0, i.y0, i.x0, i.y1},
                           Box{i.x1, i.y0, b.x1, i.y1}})
    if (!piece.empty()) out.push_back(piece);
}

}  // namespace

bool coveredWhole(const PixelRect& window, const std::vector<PixelRect>& above) {
  std::vector<Box> left{boxOf(window)}, next;
  // An empty window never counts as covered.
  if (left.front().empty()) return false;
  for (const PixelRect& r : above) {
    next.clear();
    for (const Box& b : left) subtract(b, boxOf(r), next);
    left.swap(next);
    if (left.empty()) return true;
  }
  return false;
}

}  // namespace gp
