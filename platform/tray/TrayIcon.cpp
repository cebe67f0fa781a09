#include "platform/tray/TrayIcon.h"

namespace gp {

const std::vector<int>& trayIconSides() {
  static const std::vector<int> sides = {16, 22, 24, 32, 44, 48, 64, 96};
  return sides;
}

TrayPixmap trayPixmap(const Image& image) {
  TrayPixmap p;
  p.width = image.width();
  p.height = image.height();
  p.argb.reserve(static_cast<size_t>(p.width) * p.height * 4);
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      Rgba8 c = image.pixel(x, y);  // straight
      p.argb.insert(p.argb.end(), {c.a, c.r, c.g, c.b});
    }
  return p;
}

}  // namespace gp
