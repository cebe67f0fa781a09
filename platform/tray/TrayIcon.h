#pragma once
// The tray's form of an icon: each size as width, height and ARGB32 pixels
// in network byte order with straight alpha, as StatusNotifierItem hosts
// read IconPixmap.
#include <cstdint>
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

}  // namespace gp
