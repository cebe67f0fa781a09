#include "platform/tray/TrayIcon.h"

#include <algorithm>

namespace gp {

const std::vector<int>& trayIconSides() {
  static const std::vector<int> sides = {16, 22, 24, 32, 44, 48, 64, 96};
  return sides;
}

int trayMovingSide(std::optional<double> panelPixels, double scale) {
  constexpr double kLargePanelSide = 32;
  const double wanted = panelPixels && *panelPixels > 0 ? *panelPixels : kLargePanelSide * std::max(scale, 1.0);
  const std::vector<int>& sides = trayIconSides();
  // A rounding's worth under a side still takes that side.
  auto side = std::find_if(sides.begin(), sides.end(), [wanted](int s) { return s + 0.5 >= wanted; });
  return side != sides.end() ? *side : sides.back();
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
