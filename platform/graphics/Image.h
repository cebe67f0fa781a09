#pragma once
// A bitmap: pixels plus the scale that maps them to points (2 for a picture
// drawn for a 2× screen). Pixels are read and written as straight RGBA; they
// are stored premultiplied, the form the renderer draws with.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/foundation/Expected.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"

namespace gp {

class Painter;

// How the middle of an image with cap insets fills a larger or smaller box.
enum class ImageResizingMode { Stretch, Tile };

struct Rgba8 {
  uint8_t r = 0, g = 0, b = 0, a = 0;
  bool operator==(const Rgba8&) const = default;
};

class Image {
 public:
  // Pictures larger than this many pixels, or wider or taller than
  // kMaxSide, are refused on import and decode.
  static constexpr int64_t kMaxPixels = 50'000'000;
  static constexpr int kMaxSide = 16384;
  // Files read for import are refused beyond this size.
  static constexpr int64_t kMaxFileBytes = 64 * 1024 * 1024;

  Image() = default;
  // Transparent; negative sizes count as 0.
  Image(int pixelWidth, int pixelHeight, double scale = 1);
  // Over pixels that live elsewhere (memory shared with a display server,
  // so a window is drawn where the server reads it): at least width × height
  // of them, kept alive by `pixels` for as long as the image or a move of
  // it lasts; their contents stay as they are. A copy owns its pixels.
  static Image over(std::shared_ptr<uint32_t> pixels, int pixelWidth, int pixelHeight, double scale = 1);
  Image(const Image& other);
  Image& operator=(const Image& other);
  Image(Image&&) noexcept = default;
  Image& operator=(Image&&) noexcept = default;
  ~Image() = default;
  // From straight RGBA bytes, 4 per pixel, row by row; none when too short.
  static std::optional<Image> fromRgba(int pixelWidth, int pixelHeight, std::span<const uint8_t> rgba,
                                       double scale = 1);
  // A drawing-handler image: `draw` paints into a canvas of `points` with the
  // origin at the top left and y growing downwards.
  static Image drawn(Size points, double scale, const std::function<void(Painter&)>& draw);

  int width() const { return w_; }
  int height() const { return h_; }
  double scale() const { return scale_; }
  void setScale(double s) { scale_ = s > 0 ? s : 1; }
  Size size() const { return {w_ / scale_, h_ / scale_}; }
  bool isEmpty() const { return w_ == 0 || h_ == 0; }

  // Edges, in points, that keep their size when the image is drawn into a
  // box of another size: the corners stay as they are, the edges between
  // them stretch (or tile) along one axis and the middle along both, so a
  // small rounded mask keeps its corner radius over any rectangle. None by
  // default: the whole image scales.
  const EdgeInsets& capInsets() const { return capInsets_; }
  void setCapInsets(EdgeInsets insets) { capInsets_ = insets; }
  bool hasCapInsets() const { return capInsets_ != EdgeInsets{}; }
  ImageResizingMode resizingMode() const { return resizing_; }
  void setResizingMode(ImageResizingMode mode) { resizing_ = mode; }

  // Out-of-range reads give a transparent pixel; out-of-range writes do nothing.
  Rgba8 pixel(int x, int y) const;
  void setPixel(int x, int y, Rgba8 value);
  std::vector<uint8_t> rgba() const;

  // PNG and picture files (ImageIO.cpp). Writing replaces the file atomically.
  static Expected<Image> decodePng(std::span<const uint8_t> bytes);
  static Expected<Image> readPng(const std::string& path);
  Expected<std::vector<uint8_t>> encodePng() const;
  Expected<void> writePng(const std::string& path) const;
  // Any format the picture loaders know (PNG, JPEG, GIF, BMP, TIFF, WebP …),
  // turned upright by its orientation tag. Formats other than PNG go through
  // gdk-pixbuf, loaded on first use: `pixbufLibrary` empty is the system's.
  static Expected<Image> decodePicture(std::span<const uint8_t> bytes, const std::string& pixbufLibrary = {});
  static Expected<Image> importPicture(const std::string& path, const std::string& pixbufLibrary = {});

  // Operations (ImageOps.cpp); each returns a new image at the same scale.
  Image cropped(int x, int y, int w, int h) const;  // clamped to the image
  Image croppedToSquare() const;                    // the centred square
  Image scaled(int pixelWidth, int pixelHeight) const;
  // Every pixel painted `color` within its own coverage (a tinted glyph).
  Image tinted(Color color) const;

  // Premultiplied 32-bit ARGB in native byte order, rows without padding.
  const uint32_t* premultiplied() const { return outside_ ? outside_.get() : px_.data(); }
  uint32_t* premultiplied() { return outside_ ? outside_.get() : px_.data(); }
  // Whether the pixels live elsewhere (made with `over`).
  bool isOver() const { return outside_ != nullptr; }

 private:
  int w_ = 0, h_ = 0;
  double scale_ = 1;
  EdgeInsets capInsets_;
  ImageResizingMode resizing_ = ImageResizingMode::Stretch;
  std::vector<uint32_t> px_;                // empty while the pixels live outside
  std::shared_ptr<uint32_t> outside_;
  size_t pixelCount() const { return static_cast<size_t>(w_) * static_cast<size_t>(h_); }
};

}  // namespace gp
