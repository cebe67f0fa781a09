/*
 * Appends one square picture per accepted size to a single flat array, in the order the sizes are
 * given.
 */
#include "platform/x11/NetWmIcon.h"

#include <algorithm>

namespace gp {

std::vector<uint32_t> netWmIconData(const Image& icon, std::span<const int> sizes) {
  std::vector<uint32_t> out;
  if (icon.isEmpty() || sizes.empty()) return out;
  const int largest = std::max(icon.width(), icon.height());
  const int smallest = *std::min_element(sizes.begin(), sizes.end());
  for (int size : sizes) {
    // The smallest size passes even above the icon's longer side: with the default sizes a 10 by
    // 10 icon still gives 16, a 20 by 20 one only 16.
    if (size <= 0 || (size > largest && size != smallest)) continue;
    const Image picture = icon.width() == size && icon.height() == size ? icon : icon.scaled(size, size);
    out.push_back(static_cast<uint32_t>(size));
    out.push_back(static_cast<uint32_t>(size));
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) {
        const Rgba8 p = picture.pixel(x, y);
        out.push_back(uint32_t(p.a) << 24 | uint32_t(p.r) << 16 | uint32_t(p.g) << 8 | p.b);
      }
  }
  return out;
}

}  // namespace gp
