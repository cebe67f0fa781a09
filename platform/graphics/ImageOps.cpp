// Cropping, scaling and tinting images.
#include <algorithm>

#include "platform/graphics/Image.h"
#include "platform/graphics/cairo/CairoSupport.h"

namespace gp {

// Each edge is clamped by itself: on a 100-pixel-wide image, x = -10 and w = 30 give columns 0 to
// 19. Negative sizes count as 0.
Image Image::cropped(int x, int y, int w, int h) const {
  int x0 = std::clamp(x, 0, w_), y0 = std::clamp(y, 0, h_);
  int x1 = std::clamp(x + std::max(0, w), 0, w_), y1 = std::clamp(y + std::max(0, h), 0, h_);
  Image out(x1 - x0, y1 - y0, scale_);
  // Copied row by row, as the two images have different row lengths.
  for (int row = y0; row < y1; ++row)
    std::copy_n(premultiplied() + static_cast<size_t>(row) * w_ + x0, x1 - x0,
                out.premultiplied() + static_cast<size_t>(row - y0) * out.w_);
  return out;
}

// An odd remainder goes to the right or bottom: 7 × 4 gives x = 3 / 2 = 1, leaving one column on
// the left and two on the right.
Image Image::croppedToSquare() const {
  int side = std::min(w_, h_);
  return cropped((w_ - side) / 2, (h_ - side) / 2, side, side);
}

Image Image::scaled(int pixelWidth, int pixelHeight) const {
  int w = std::clamp(pixelWidth, 0, kMaxSide), h = std::clamp(pixelHeight, 0, kMaxSide);
  // Too many pixels, or nothing to scale, gives an empty image rather than an error.
  if (int64_t(w) * h > kMaxPixels || isEmpty()) w = h = 0;
  Image out(w, h, scale_);
  if (out.isEmpty() || isEmpty()) return out;
  cairo_surface_t* target = cairo::wrap(out);
  cairo_t* cr = cairo_create(target);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo::drawImage(cr, *this, Rect::make(0, 0, w, h), 1);
  cairo_destroy(cr);
  cairo_surface_flush(target);
  cairo_surface_destroy(target);
  return out;
}

// Works on a copy whose alpha is the coverage: a tint of alpha 0.5 on a pixel of coverage 0.5 ends
// at 0.25.
Image Image::tinted(Color color) const {
  Image out = *this;
  if (out.isEmpty()) return out;
  cairo_surface_t* target = cairo::wrap(out);
  cairo_t* cr = cairo_create(target);
  // Within the coverage, the colour alone: a translucent tint gives a
  // translucent glyph (atop would keep the glyph's own colour showing through).
  cairo_set_operator(cr, CAIRO_OPERATOR_IN);
  cairo::setColor(cr, color);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_flush(target);
  cairo_surface_destroy(target);
  return out;
}

}  // namespace gp
