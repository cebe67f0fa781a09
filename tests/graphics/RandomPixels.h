#pragma once
// Random premultiplied pixels for tests that compare blends with cairo's.
#include <cairo.h>

#include <cstdint>
#include <random>

namespace gp::testing {

// Premultiplied pixels as pictures hold them: clear, opaque and between,
// never a channel above the alpha.
inline void fillPremultiplied(cairo_surface_t* s, std::mt19937& rng) {
  cairo_surface_flush(s);
  auto* px = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(s));
  const int stride = cairo_image_surface_get_stride(s) / 4;
  for (int y = 0; y < cairo_image_surface_get_height(s); ++y)
    for (int x = 0; x < cairo_image_surface_get_width(s); ++x) {
      const uint32_t kind = rng() % 4;
      const uint32_t a = kind == 0 ? 0 : kind == 1 ? 255 : rng() % 256;
      auto channel = [&] { return a ? uint32_t(rng() % (a + 1)) : 0u; };
      px[y * stride + x] = a << 24 | channel() << 16 | channel() << 8 | channel();
    }
  cairo_surface_mark_dirty(s);
}

}  // namespace gp::testing
