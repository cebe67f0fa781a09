#pragma once
// The tray's form of an icon: each size as width, height and ARGB32 pixels
// in network byte order with straight alpha, as StatusNotifierItem hosts
// read IconPixmap.
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/graphics/Image.h"

namespace gp {

struct TrayPixmap {
  int32_t width = 0, height = 0;
  std::vector<uint8_t> argb;  // width × height × 4 bytes
  bool operator==(const TrayPixmap&) const = default;
};

TrayPixmap trayPixmap(const Image& image);

// The square sizes in pixels hosts draw items at: 16, 22, 24, 32 and 48 and
// their doubles for scaled panels, each once, smallest first.
const std::vector<int>& trayIconSides();

// The one side of those a picture that steps on by itself is sent at. Hosts
// take the pixmap nearest their size and scale it, so a picture at least as
// large as the panel is thick shows sharp on it (shrunk a little, never
// blown up), and each step draws and sends one picture instead of one per
// size. `panelPixels`: how thick the panel the tray is on is, where the
// desktop reserves room for it; without one, the size a host on a large
// panel draws at `scale` (32 pixels a point of scale).
int trayMovingSide(std::optional<double> panelPixels, double scale);

}  // namespace gp
