#include "platform/tray/TrayIcon.h"

#include <algorithm>

namespace gp {

const std::vector<int>& trayIconSides() {
  static const std::vector<int> sides = {16, 22, 24, 32, 44, 48, 64, 96};
  return sides;
}

TrayPixmap trayPixmap(const Image& image) {
  TrayPixmap p;
  p.width = image.width();
  p.height = image.height();
  // Straight RGBA in one pass over the pixels, then each pixel's alpha first.
  p.argb = image.rgba();
  for (size_t i = 0; i + 3 < p.argb.size(); i += 4) std::rotate(&p.argb[i], &p.argb[i + 3], &p.argb[i + 4]);
  return p;
}

}  // namespace gp
