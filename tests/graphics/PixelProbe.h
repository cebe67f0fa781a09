#pragma once
// Reading rendered images in points: probes at a point and ink counts in a
// region, for canvases whose y runs upwards (the renderer's default).
#include <functional>

#include "platform/graphics/Image.h"

namespace gp::testing {

// The pixel under canvas point p (y upwards from the bottom edge).
inline Rgba8 probe(const Image& img, Point p) {
  int x = static_cast<int>(p.x * img.scale());
  int y = static_cast<int>((img.size().height - p.y) * img.scale());
  return img.pixel(x, y);
}

// Pixels in canvas rectangle r (y upwards) for which `ink` holds.
inline int countIn(const Image& img, const Rect& r, const std::function<bool(Rgba8)>& ink) {
  int n = 0;
  double s = img.scale(), h = img.size().height;
  for (int y = static_cast<int>((h - r.maxY()) * s); y < static_cast<int>((h - r.minY()) * s); ++y)
    for (int x = static_cast<int>(r.minX() * s); x < static_cast<int>(r.maxX() * s); ++x)
      if (ink(img.pixel(x, y))) ++n;
  return n;
}

inline int countAll(const Image& img, const std::function<bool(Rgba8)>& ink) {
  return countIn(img, Rect::ofSize(img.size()), ink);
}

inline bool opaqueInk(Rgba8 c) { return c.a > 128; }
inline bool anyInk(Rgba8 c) { return c.a > 8; }

}  // namespace gp::testing
