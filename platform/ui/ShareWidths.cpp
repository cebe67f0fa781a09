/*
 * Clamps the inputs, then takes one of two paths: shrinking in proportion when the needs exceed
 * the room, or repeated equal sharing when they fit. No state is kept between calls, and the
 * widths come back in the order of the needs.
 */
#include "platform/ui/ShareWidths.h"

#include <algorithm>
#include <numeric>

namespace gp {

namespace {

// `room` split in proportion to `weights` (equally where they are all zero).
std::vector<double> proportional(const std::vector<double>& weights, double room) {
  double total = 0;
  for (double w : weights) total += w;
  std::vector<double> out;
  for (double w : weights) out.push_back(total > 0 ? room * w / total : room / static_cast<double>(weights.size()));
  return out;
}

}  // namespace

std::vector<double> shareWidths(const std::vector<double>& needs, double room, const std::vector<double>& least) {
  const std::size_t n = needs.size();
  std::vector<double> widths(n, 0);
  if (n == 0) return widths;
  room = std::max(0.0, room);
  std::vector<double> need(n), low(n, 0);
  double total = 0, lowTotal = 0;
  for (std::size_t i = 0; i < n; ++i) {
    need[i] = std::max(0.0, needs[i]);
    // A `least` of another length is ignored, which leaves the lows at 0. Capping each low at its
    // need keeps `beyond` from going negative.
    if (least.size() == n) low[i] = std::clamp(least[i], 0.0, need[i]);
    total += need[i];
    lowTotal += low[i];
  }
  if (total > room) {
    if (lowTotal >= room) return proportional(lowTotal > 0 ? low : need, room);
    std::vector<double> beyond(n);
    for (std::size_t i = 0; i < n; ++i) beyond[i] = need[i] - low[i];
    // Needs 100 and 50 with lows 40 and 30 in a room of 100: the spare 30 splits 60 to 20, giving
    // 62.5 and 37.5.
    widths = proportional(beyond, room - lowTotal);
    for (std::size_t i = 0; i < n; ++i) widths[i] += low[i];
    return widths;
  }
  // Columns that need more than an equal share of what is left take their
  // need, until every other column fits its share.
  std::vector<bool> fixed(n, false);
  double left = room;
  std::size_t free = n;
  // Fixing a column lowers the share, so the others are tested again: needs 100, 20 and 30 in 180
  // start with a share of 60 and end as 100, 40 and 40.
  for (bool changed = true; changed && free > 0;) {
    changed = false;
    const double share = left / static_cast<double>(free);
    for (std::size_t i = 0; i < n; ++i) {
      if (fixed[i] || need[i] <= share) continue;
      fixed[i] = true;
      widths[i] = need[i];
      left -= need[i];
      --free;
      changed = true;
    }
  }
  const double share = free > 0 ? left / static_cast<double>(free) : 0;
  for (std::size_t i = 0; i < n; ++i)
    if (!fixed[i]) widths[i] = share;
  return widths;
}

}  // namespace gp
