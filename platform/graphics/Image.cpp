/*
 * Stores pixels as 32-bit words, alpha in the top byte and colours multiplied by it, while callers
 * pass and receive plain RGBA; pack() and unpack() convert between the two. The pixels live in the
 * image's own vector or in a shared buffer given to over(), and the accessors work on either.
 */
#include "platform/graphics/Image.h"

#include <algorithm>

namespace gp {

namespace {
uint32_t pack(Rgba8 c) {
  // Rounds to the nearest, so low alpha loses detail: 200 at alpha 128 is stored as 100 and reads
  // back as 199.
  auto pm = [&](uint8_t v) { return static_cast<uint32_t>((v * c.a + 127) / 255); };
  return (static_cast<uint32_t>(c.a) << 24) | (pm(c.r) << 16) | (pm(c.g) << 8) | pm(c.b);
}

Rgba8 unpack(uint32_t p) {
  uint8_t a = static_cast<uint8_t>(p >> 24);
  // The colour is gone at zero alpha, and dividing by it must be avoided.
  if (a == 0) return {};
  auto un = [&](uint32_t v) { return static_cast<uint8_t>(std::min<uint32_t>(255, (v * 255 + a / 2) / a)); };
  return {un((p >> 16) & 0xff), un((p >> 8) & 0xff), un(p & 0xff), a};
}
}  // namespace

Image::Image(int pixelWidth, int pixelHeight, double scale)
    : w_(std::max(0, pixelWidth)), h_(std::max(0, pixelHeight)), scale_(scale > 0 ? scale : 1) {
  px_.assign(static_cast<size_t>(w_) * static_cast<size_t>(h_), 0u);
}

Image Image::over(std::shared_ptr<uint32_t> pixels, int pixelWidth, int pixelHeight, double scale) {
  Image img;
  img.w_ = std::max(0, pixelWidth);
  img.h_ = std::max(0, pixelHeight);
  img.scale_ = scale > 0 ? scale : 1;
  // With no buffer the size drops to zero, so no pixel is ever in range.
  if (!pixels) img.w_ = img.h_ = 0;
  img.outside_ = std::move(pixels);
  return img;
}

Image::Image(const Image& other)
    : w_(other.w_), h_(other.h_), scale_(other.scale_), capInsets_(other.capInsets_), resizing_(other.resizing_) {
  // A copy gets pixels of its own, even from a shared buffer, so writing to it leaves the original
  // unchanged.
  if (other.outside_)
    px_.assign(other.outside_.get(), other.outside_.get() + other.pixelCount());
  else
    px_ = other.px_;
}

Image& Image::operator=(const Image& other) {
  if (this != &other) *this = Image(other);
  return *this;
}

std::optional<Image> Image::fromRgba(int pixelWidth, int pixelHeight, std::span<const uint8_t> rgba,
                                     double scale) {
  Image img(pixelWidth, pixelHeight, scale);
  // Too few bytes is a failure; extra ones are ignored.
  if (rgba.size() < img.pixelCount() * 4) return std::nullopt;
  for (size_t i = 0; i < img.px_.size(); ++i)
    img.px_[i] = pack({rgba[4 * i], rgba[4 * i + 1], rgba[4 * i + 2], rgba[4 * i + 3]});
  return img;
}

Rgba8 Image::pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= w_ || y >= h_) return {};
  return unpack(premultiplied()[static_cast<size_t>(y) * w_ + x]);
}

void Image::setPixel(int x, int y, Rgba8 value) {
  if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
  premultiplied()[static_cast<size_t>(y) * w_ + x] = pack(value);
}

std::vector<uint8_t> Image::rgba() const {
  const uint32_t* px = premultiplied();
  std::vector<uint8_t> out(pixelCount() * 4);
  for (size_t i = 0; i < pixelCount(); ++i) {
    Rgba8 c = unpack(px[i]);
    out[4 * i] = c.r, out[4 * i + 1] = c.g, out[4 * i + 2] = c.b, out[4 * i + 3] = c.a;
  }
  return out;
}

}  // namespace gp
