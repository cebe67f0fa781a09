/*
 * Turns the absolute positions of scroll valuators into scroll distances by keeping each axis's
 * last value per device. setAxes() must name a device's axes before motion() can count them.
 */
#include "platform/x11/xcb/SmoothScroll.h"

#include <algorithm>

namespace gp::x11 {

void SmoothScroll::setAxes(uint16_t device, std::vector<ScrollAxis> axes) {
  // An axis without an increment cannot be counted in notches.
  std::erase_if(axes, [](const ScrollAxis& a) { return a.increment == 0; });
  Device& d = devices_[device];
  d.axes = std::move(axes);
  // Old positions mean nothing on the new axes; the next motion only sets a starting point.
  d.last.clear();
}

bool SmoothScroll::scrollsSmoothly(uint16_t device) const {
  auto it = devices_.find(device);
  return it != devices_.end() && !it->second.axes.empty();
}

// Forgets positions but keeps the axes, so a jump made in the meantime is not counted as
// scrolling.
void SmoothScroll::reset() {
  for (auto& [id, d] : devices_) d.last.clear();
}

std::optional<ScrollDelta> SmoothScroll::motion(const ValuatorMotion& m) {
  auto it = devices_.find(m.device);
  if (it == devices_.end() || it->second.axes.empty()) return std::nullopt;
  Device& d = it->second;
  // Another physical device behind the same master has its own count, so a difference across the
  // switch would be a false jump.
  if (d.source != m.source) {
    d.source = m.source;
    d.last.clear();
  }
  ScrollDelta delta;
  bool moved = false;
  for (const ScrollAxis& axis : d.axes) {
    auto value = std::find_if(m.values.begin(), m.values.end(),
                              [&axis](const auto& v) { return v.first == axis.valuator; });
    if (value == m.values.end()) continue;
    auto last = d.last.find(axis.valuator);
    const bool counted = last != d.last.end();
    const double change = counted ? value->second - last->second : 0;
    d.last[axis.valuator] = value->second;
    if (!counted || change == 0) continue;
    // A growing valuator scrolls down or right: the content moves up or left.
    const double points = -change / axis.increment * pointsPerNotch_;
    (axis.horizontal ? delta.dx : delta.dy) += points;
    moved = true;
  }
  if (!moved) return std::nullopt;
  scrolledAt_ = m.time;
  return delta;
}

}  // namespace gp::x11
