// Image files: PNG through cairo, other picture formats through gdk-pixbuf
// (loaded when the first such picture comes).
// Files are read bounded (regular files only, capped) and sizes are checked
// before pixels are allocated, so a hostile file cannot exhaust memory.
#include <cairo.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/graphics/Image.h"
#include "platform/graphics/PictureAtSize.h"
#include "platform/foundation/Files.h"
#include "platform/graphics/cairo/CairoSupport.h"
#include "platform/graphics/pixbuf/PixbufLibrary.h"

namespace gp {

namespace {

// decodePicture and importPictureAt pick the decoder by these bytes, so the file's name has no
// say.
constexpr unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

// The sides are tested before the product: two 32-bit sizes from a PNG header could overflow even
// int64_t, while sides within kMaxSide cannot. Both limits matter: 10000 × 5000 just passes at
// 50,000,000 pixels, 16384 × 16384 fits the sides but has 268,435,456.
bool sizeAllowed(int64_t w, int64_t h) {
  return w > 0 && h > 0 && w <= Image::kMaxSide && h <= Image::kMaxSide && w * h <= Image::kMaxPixels;
}

// Regular files only, checked before opening, never more than the cap.
Expected<std::vector<uint8_t>> readBounded(const std::string& path) {
  auto text = files::readFile(path, static_cast<std::size_t>(Image::kMaxFileBytes));
  if (!text) return text.error();
  return std::vector<uint8_t>(text->begin(), text->end());
}

// Copies any cairo image surface into a new image.
Image fromSurface(cairo_surface_t* surface) {
  int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
  Image image(w, h);
  // Painting through a surface over the image's own pixels lets cairo convert whatever format the
  // source has. The surface is flushed and released before the image is returned.
  cairo_surface_t* target = cairo::wrap(image);
  cairo_t* cr = cairo_create(target);
  // Source replaces the target's pixels, alpha included, rather than blending over them.
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_surface(cr, surface, 0, 0);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_flush(target);
  cairo_surface_destroy(target);
  return image;
}

// Read position for readChunk. The span owns nothing, so the bytes must outlive the decode.
struct Reader {
  std::span<const uint8_t> bytes;
  size_t offset = 0;
};

// cairo wants exactly `length` bytes or an error, so there are no partial reads: with 100 bytes
// and offset 96, a request for 8 fails and leaves the offset alone. decodePng sees this as an
// error status on the surface.
cairo_status_t readChunk(void* closure, unsigned char* data, unsigned int length) {
  auto* r = static_cast<Reader*>(closure);
  if (r->offset + length > r->bytes.size()) return CAIRO_STATUS_READ_ERROR;
  std::memcpy(data, r->bytes.data() + r->offset, length);
  r->offset += length;
  return CAIRO_STATUS_SUCCESS;
}

// Appends to the vector that encodePng passes as the closure; cairo hands over the file in pieces,
// in order.
cairo_status_t writeChunk(void* closure, const unsigned char* data, unsigned int length) {
  auto* out = static_cast<std::vector<uint8_t>*>(closure);
  out->insert(out->end(), data, data + length);
  return CAIRO_STATUS_SUCCESS;
}

// Repacks rows into tight straight RGBA. Pixbuf rows are `stride` bytes apart and may end in
// padding: 3 pixels of 3 channels take 9 bytes, yet the next row may start at 12.
Image fromPixbuf(const PixbufLibrary& gdk, GdkPixbuf* pb) {
  int w = gdk.get_width(pb), h = gdk.get_height(pb);
  int channels = gdk.get_n_channels(pb), stride = gdk.get_rowstride(pb);
  const guint8* px = gdk.read_pixels(pb);
  bool alpha = gdk.get_has_alpha(pb);
  std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const guint8* p = px + static_cast<size_t>(y) * stride + static_cast<size_t>(x) * channels;
      uint8_t* q = &rgba[(static_cast<size_t>(y) * w + x) * 4];
      q[0] = p[0], q[1] = p[1], q[2] = p[2], q[3] = alpha && channels >= 4 ? p[3] : 255;
    }
  }
  // The buffer holds exactly w × h × 4 bytes, so fromRgba does not find it too short and the
  // result can be dereferenced.
  return *Image::fromRgba(w, h, rgba);
}

// Passed by address to onSizePrepared and read back by decodeWithPixbuf, on whose stack it lives;
// the loader emits the signal only while it is being written or closed.
struct LoaderState {
  const PixbufLibrary& gdk;
  bool tooLarge = false;
  int square = 0;  // when set: render at this size (a drawing decodes at any size)
};

// Runs once the loader knows the picture's dimensions and before it allocates pixels. With
// `square` set the picture's own size is not examined: a 300 × 200 picture with square 64 is asked
// for at 64 × 64.
void onSizePrepared(GdkPixbufLoader* loader, gint width, gint height, gpointer data) {
  auto* state = static_cast<LoaderState*>(data);
  if (state->square > 0) {
    state->gdk.loader_set_size(loader, state->square, state->square);
    return;
  }
  if (!sizeAllowed(width, height)) {
    // The handler returns nothing and so cannot stop the loader; the flag makes decodeWithPixbuf
    // drop the result and report the size.
    state->tooLarge = true;
    state->gdk.loader_set_size(loader, 1, 1);  // decode as little as possible
  }
}

// Feeds all bytes to a loader, closes it, turns the picture upright and copies it out. `square` 0
// keeps the picture's own size.
Expected<Image> decodeWithPixbuf(std::span<const uint8_t> bytes, const std::string& pixbufLibrary, int square) {
  if (bytes.empty()) return makeError("empty picture");
  auto library = PixbufLibrary::load(pixbufLibrary);
  if (!library) return makeError("cannot decode picture: " + library.error().message);
  const PixbufLibrary& gdk = **library;
  GdkPixbufLoader* loader = gdk.loader_new();
  LoaderState state{gdk, false, square};
  // Connected before the first write, because the signal comes during the writing.
  g_signal_connect(loader, "size-prepared", G_CALLBACK(onSizePrepared), &state);
  GError* error = nullptr;
  bool ok = gdk.loader_write(loader, bytes.data(), bytes.size(), &error);
  // A loader must be closed even after a failed write. The close gets the error slot only if the
  // write succeeded, since a slot already filled must not be passed again; the first error is the
  // one reported.
  ok = gdk.loader_close(loader, ok ? &error : nullptr) && ok;
  // Copied, because the message goes away with the error.
  std::string why = error ? error->message : "unknown picture format";
  if (error) g_error_free(error);
  // The pixbuf belongs to the loader, so the loader is released only after fromPixbuf has copied
  // the pixels.
  GdkPixbuf* pixbuf = ok && !state.tooLarge ? gdk.loader_get_pixbuf(loader) : nullptr;
  if (!pixbuf) {
    g_object_unref(loader);
    return makeError(state.tooLarge ? "picture is too large" : "cannot decode picture: " + why);
  }
  // Camera pictures carry their orientation as a tag; turn them upright.
  GdkPixbuf* upright = gdk.apply_embedded_orientation(pixbuf);
  // The upright pixbuf is a reference of our own, released below; when there is none, the picture
  // is used as it came.
  Image image = fromPixbuf(gdk, upright ? upright : pixbuf);
  if (upright) g_object_unref(upright);
  g_object_unref(loader);
  return image;
}

}  // namespace

Expected<Image> Image::decodePng(std::span<const uint8_t> bytes) {
  // 33 bytes are the signature (8) and the whole IHDR chunk (25), so the reads at 16 to 23 below
  // stay in range.
  if (bytes.size() < 33 || std::memcmp(bytes.data(), kPngSignature, 8) != 0)
    return makeError("not a PNG image");
  // Big-endian, as PNG stores numbers: bytes 0, 0, 1, 0 give 256. The 64-bit type keeps a set top
  // bit from turning the size negative.
  auto be32 = [&](size_t at) {
    return (int64_t(bytes[at]) << 24) | (int64_t(bytes[at + 1]) << 16) | (int64_t(bytes[at + 2]) << 8) |
           int64_t(bytes[at + 3]);
  };
  // IHDR holds the width at byte 16 and the height at 20; checking them here comes before cairo
  // allocates the surface.
  if (!sizeAllowed(be32(16), be32(20))) return makeError("PNG image is empty or too large");
  Reader reader{bytes};
  cairo_surface_t* surface = cairo_image_surface_create_from_png_stream(readChunk, &reader);
  // cairo reports failure through the status of the surface it returns, not by null, and a failed
  // surface is destroyed like any other.
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    std::string why = cairo_status_to_string(cairo_surface_status(surface));
    cairo_surface_destroy(surface);
    return makeError("cannot decode PNG image: " + why);
  }
  Image image = fromSurface(surface);
  cairo_surface_destroy(surface);
  return image;
}

Expected<Image> Image::readPng(const std::string& path) {
  auto bytes = readBounded(path);
  if (!bytes) return bytes.error();
  auto image = decodePng(*bytes);
  // Only decode errors get the path put in front here; read errors pass through unchanged.
  if (!image) return makeError(path + ": " + image.error().message);
  return image;
}

Expected<std::vector<uint8_t>> Image::encodePng() const {
  if (isEmpty()) return makeError("cannot encode an empty image");
  cairo_surface_t* surface = cairo::wrap(*this);
  std::vector<uint8_t> out;
  cairo_status_t status = cairo_surface_write_to_png_stream(surface, writeChunk, &out);
  cairo_surface_destroy(surface);
  if (status != CAIRO_STATUS_SUCCESS)
    return makeError(std::string("cannot encode PNG image: ") + cairo_status_to_string(status));
  return out;
}

Expected<void> Image::writePng(const std::string& path) const {
  // Encoded completely in memory first, so a failed encode leaves an existing file untouched.
  auto bytes = encodePng();
  if (!bytes) return bytes.error();
  // Readers see the old file or the new one, never a part.
  return files::writeAtomic(path, std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
}

Expected<Image> Image::decodePicture(std::span<const uint8_t> bytes, const std::string& pixbufLibrary) {
  // PNG goes to cairo directly, so it works without gdk-pixbuf being loaded.
  if (bytes.size() >= 8 && std::memcmp(bytes.data(), kPngSignature, 8) == 0) return decodePng(bytes);
  return decodeWithPixbuf(bytes, pixbufLibrary, 0);
}

Expected<Image> Image::importPicture(const std::string& path, const std::string& pixbufLibrary) {
  auto bytes = readBounded(path);
  if (!bytes) return bytes.error();
  auto image = decodePicture(*bytes, pixbufLibrary);
  if (!image) return makeError(path + ": " + image.error().message);
  return image;
}

}  // namespace gp

namespace gp {

// Gives a picture of `pixels` × `pixels`, whatever its own shape. Formats other than PNG are asked
// for at that size while decoding, which keeps drawings sharp; a PNG is decoded at its own size
// and scaled afterwards.
Expected<Image> importPictureAt(const std::string& path, int pixels, const std::string& pixbufLibrary) {
  if (pixels <= 0 || pixels > Image::kMaxSide) return makeError("no picture at that size");
  auto bytes = readBounded(path);
  if (!bytes) return bytes.error();
  const bool png = bytes->size() >= 8 && std::memcmp(bytes->data(), kPngSignature, 8) == 0;
  auto image = png ? Image::decodePng(*bytes) : decodeWithPixbuf(*bytes, pixbufLibrary, pixels);
  if (!image) return makeError(path + ": " + image.error().message);
  // Catches PNGs of another size and loaders that did not deliver the requested one; a matching
  // picture is returned without resampling.
  if (image->width() != pixels || image->height() != pixels) return image->scaled(pixels, pixels);
  return image;
}

}  // namespace gp
