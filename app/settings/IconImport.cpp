#include "app/settings/IconImport.h"

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/foundation/Files.h"
#include "platform/foundation/Uuid.h"

namespace gp {

namespace {

struct PixbufUnref {
  void operator()(GdkPixbuf* p) const { g_object_unref(p); }
};
using Pixbuf = std::unique_ptr<GdkPixbuf, PixbufUnref>;

// A named pipe or device picked by mistake would block the loader, and a
// picture past the image limits would only exhaust memory.
bool isLoadable(const std::string& path) {
  auto info = files::stat(path);
  if (!info.ok() || info->kind != files::FileInfo::Kind::Regular) return false;
  if (info->size > Image::kMaxFileBytes) return false;
  int width = 0, height = 0;
  if (!gdk_pixbuf_get_file_info(path.c_str(), &width, &height)) return false;
  return width <= Image::kMaxSide && height <= Image::kMaxSide &&
         static_cast<std::int64_t>(width) * height <= Image::kMaxPixels;
}

// 8-bit RGBA, upright: the form every step below works on.
Pixbuf loadRgba(const std::string& path) {
  if (!isLoadable(path)) return nullptr;
  GError* error = nullptr;
  Pixbuf loaded(gdk_pixbuf_new_from_file(path.c_str(), &error));
  if (error) g_error_free(error);
  if (!loaded) return nullptr;
  Pixbuf upright(gdk_pixbuf_apply_embedded_orientation(loaded.get()));
  if (!upright) return nullptr;
  if (gdk_pixbuf_get_bits_per_sample(upright.get()) != 8 ||
      gdk_pixbuf_get_colorspace(upright.get()) != GDK_COLORSPACE_RGB) {
    return nullptr;
  }
  if (gdk_pixbuf_get_has_alpha(upright.get())) return upright;
  return Pixbuf(gdk_pixbuf_add_alpha(upright.get(), FALSE, 0, 0, 0));
}

// The centred square of `src`, scaled to side × side. The square is taken as
// a sub-image first so that scaling never samples the rows or columns cut
// away. An odd surplus puts the square half a pixel off centre: the scaler
// works in whole pixels, and half a source pixel does not show at icon size.
Pixbuf centredSquare(GdkPixbuf* src, int side) {
  const int w = gdk_pixbuf_get_width(src);
  const int h = gdk_pixbuf_get_height(src);
  const int s = std::min(w, h);
  Pixbuf crop(gdk_pixbuf_new_subpixbuf(src, (w - s) / 2, (h - s) / 2, s, s));
  Pixbuf dest(gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, side, side));
  if (!crop || !dest) return nullptr;
  const double scale = static_cast<double>(side) / s;
  // Copy, not composite: the square's own alpha is kept.
  gdk_pixbuf_scale(crop.get(), dest.get(), 0, 0, side, side, 0, 0, scale, scale,
                   GDK_INTERP_BILINEAR);
  return dest;
}

std::optional<std::string> encodePng(GdkPixbuf* pixbuf) {
  gchar* buffer = nullptr;
  gsize size = 0;
  GError* error = nullptr;
  const gboolean ok = gdk_pixbuf_save_to_buffer(pixbuf, &buffer, &size, "png", &error, nullptr);
  if (error) g_error_free(error);
  if (!ok || !buffer) return std::nullopt;
  std::string bytes(buffer, size);
  g_free(buffer);
  return bytes;
}

}  // namespace

std::optional<std::string> importIconPicture(const std::string& sourcePath,
                                             const std::string& iconsDir) {
  Pixbuf source = loadRgba(sourcePath);
  if (!source) return std::nullopt;
  if (gdk_pixbuf_get_width(source.get()) <= 0 || gdk_pixbuf_get_height(source.get()) <= 0) {
    return std::nullopt;
  }
  Pixbuf square = centredSquare(source.get(), kIconPixels);
  if (!square) return std::nullopt;
  auto png = encodePng(square.get());
  if (!png) return std::nullopt;
  std::string name = newUuid() + ".png";
  // The icons folder sits in the data folder: both must be ours, and the
  // picture never goes through a link.
  const std::string dataDir = iconsDir.substr(0, iconsDir.find_last_of('/'));
  if (!files::makePrivateDir(dataDir) || !files::makePrivateDir(iconsDir, dataDir)) return std::nullopt;
  if (!files::writeAtomic(files::joinPath(iconsDir, name), *png, files::WriteOptions::inPrivateFolder(dataDir))) {
    return std::nullopt;
  }
  return name;
}

std::shared_ptr<const Image> loadIconImage(const std::string& path) {
  // A picture of ours, in our own folder: a link planted there is not followed.
  auto info = files::lstat(path);
  if (!info || info->kind != files::FileInfo::Kind::Regular) return nullptr;
  Pixbuf pixbuf = loadRgba(path);
  if (!pixbuf) return nullptr;
  const int width = gdk_pixbuf_get_width(pixbuf.get());
  const int height = gdk_pixbuf_get_height(pixbuf.get());
  const int stride = gdk_pixbuf_get_rowstride(pixbuf.get());
  const guint8* pixels = gdk_pixbuf_read_pixels(pixbuf.get());
  const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
  std::vector<std::uint8_t> rgba(rowBytes * height);
  for (int y = 0; y < height; ++y) {
    std::memcpy(rgba.data() + rowBytes * y, pixels + static_cast<std::size_t>(stride) * y,
                rowBytes);
  }
  auto image = Image::fromRgba(width, height, rgba);
  if (!image) return nullptr;
  return std::make_shared<const Image>(std::move(*image));
}

std::optional<std::string> encodeRgbaPng(int width, int height,
                                         std::span<const std::uint8_t> rgba) {
  if (width <= 0 || height <= 0 ||
      rgba.size() != static_cast<std::size_t>(width) * height * 4) {
    return std::nullopt;
  }
  // gdk-pixbuf only reads the bytes while encoding; they are not modified.
  auto* data = const_cast<guint8*>(rgba.data());
  Pixbuf pixbuf(gdk_pixbuf_new_from_data(data, GDK_COLORSPACE_RGB, TRUE, 8, width, height,
                                         width * 4, nullptr, nullptr));
  if (!pixbuf) return std::nullopt;
  return encodePng(pixbuf.get());
}

}  // namespace gp
