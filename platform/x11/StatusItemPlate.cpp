#include "platform/x11/StatusItemPlate.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace gp {

namespace {

struct PlateBox {
  int left, top, right, bottom;  // right and bottom past the last pixel
};

std::optional<PlateBox> drawnBox(const Image& canvas) {
  const int width = canvas.width(), height = canvas.height();
  const uint32_t* px = canvas.premultiplied();
  PlateBox box{width, height, 0, 0};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (px[size_t(y) * width + x] >> 24) {
        box.left = std::min(box.left, x);
        box.right = std::max(box.right, x + 1);
        box.top = std::min(box.top, y);
        box.bottom = std::max(box.bottom, y + 1);
      }
  if (box.right <= box.left) return std::nullopt;
  return box;
}

// Whether the faint paint near the top middle of the picture is light: a bed
// drawn for a dark desktop.
bool lightPaint(const Image& canvas, const PlateBox& box) {
  const int x = (box.left + box.right) / 2;
  double light = 0, alpha = 0;
  for (int y = box.top; y < std::min(box.bottom, box.top + 3); ++y) {
    Rgba8 c = canvas.pixel(x, y);
    light += (c.r + c.g + c.b) / 3.0 * c.a;
    alpha += c.a;
  }
  return alpha > 0 && light / alpha > 128;
}

}  // namespace

std::vector<PixelSpan> layOnPlate(Image& canvas) {
  std::optional<PlateBox> box = drawnBox(canvas);
  if (!box) return {};
  const double w = box->right - box->left, h = box->bottom - box->top;
  const double radius = std::min(w, h) / 2;
  const uint8_t base = lightPaint(canvas, *box) ? 43 : 237;
  const int width = canvas.width();
  uint32_t* px = canvas.premultiplied();
  std::vector<PixelSpan> spans;
  for (int y = box->top; y < box->bottom; ++y) {
    // The row's run: every pixel whose centre lies in the rounded outline.
    const double cy = y + 0.5;
    double inset = 0;
    const double above = box->top + radius - cy, below = cy - (box->bottom - radius);
    const double dy = std::max(above, below);
    if (dy > 0) inset = radius - std::sqrt(std::max(0.0, radius * radius - dy * dy));
    const int from = std::max(box->left, int(std::ceil(box->left + inset - 0.5)));
    const int to = std::min(box->right, int(std::floor(box->right - inset - 0.5)) + 1);
    uint32_t* line = px + size_t(y) * width;
    for (int x = 0; x < width; ++x) {
      if (x < from || x >= to) {
        line[x] = 0;
        continue;
      }
      // The picture over the solid plate (premultiplied: src + base × (1 − a)).
      const uint32_t c = line[x];
      const uint32_t a = c >> 24;
      auto channel = [&](int shift) {
        const uint32_t src = (c >> shift) & 0xff;
        return std::min<uint32_t>(255, src + (base * (255 - a) + 127) / 255);
      };
      line[x] = 0xff000000u | channel(16) << 16 | channel(8) << 8 | channel(0);
    }
    if (to > from) spans.push_back({int16_t(from), int16_t(y), uint16_t(to - from), 1});
  }
  // Clear the rows around the box: they are cut away.
  for (int y = 0; y < canvas.height(); ++y)
    if (y < box->top || y >= box->bottom) std::fill_n(px + size_t(y) * width, width, 0u);
  // Equal runs on rows below each other make one taller rectangle.
  std::vector<PixelSpan> merged;
  for (const PixelSpan& s : spans) {
    if (!merged.empty() && merged.back().x == s.x && merged.back().width == s.width &&
        merged.back().y + merged.back().height == s.y)
      ++merged.back().height;
    else
      merged.push_back(s);
  }
  return merged;
}

}  // namespace gp
