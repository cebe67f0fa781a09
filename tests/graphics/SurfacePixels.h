#pragma once
// A cairo image surface's pixels, row after row without the stride's
// padding, for tests that compare two drawings to the bit.
#include <cairo.h>

#include <cstdint>
#include <vector>

namespace gp::testing {

inline std::vector<uint32_t> surfacePixels(cairo_surface_t* s) {
  cairo_surface_flush(s);
  const auto* px = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(s));
  const int stride = cairo_image_surface_get_stride(s) / 4, w = cairo_image_surface_get_width(s);
  std::vector<uint32_t> out;
  for (int y = 0; y < cairo_image_surface_get_height(s); ++y) out.insert(out.end(), px + y * stride, px + y * stride + w);
  return out;
}

}  // namespace gp::testing
