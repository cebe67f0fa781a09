#include "app/settings/IconImport.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/foundation/Files.h"
#include "platform/foundation/Uuid.h"
#include "platform/graphics/pixbuf/PixbufLibrary.h"

namespace gp {

namespace {

struct PixbufUnref {
  void operator()(GdkPixbuf* p) const { g_object_unref(p); }
};
using Pixbuf = std::unique_ptr<GdkPixbuf, PixbufUnref>;

// A named pipe or device picked by mistake would block the loader, and a
// picture past the image limits would only exhaust memory.
bool isLoadable(const PixbufLibrary& gdk, const std::string& path) {
  auto info = files::stat(path);
  if (!info.ok() || info->kind != files::FileInfo::Kind::Regular) return false;
  if (info->size > Image::kMaxFileBytes) return false;
  int width = 0, height = 0;
  if (!gdk.get_file_info(path.c_str(), &width, &height)) return false;
  return width <= Image::kMaxSide && height <= Image::kMaxSide &&
         static_cast<std::int64_t>(width) * height <= Image::kMaxPixels;
}

// 8-bit RGBA, upright: the form every step below works on.
Pixbuf loadRgba(const PixbufLibrary& gdk, const std::string& path) {
  if (!isLoadable(gdk, path)) return nullptr;
  GError* error = nullptr;
  Pixbuf loaded(gdk.new_from_file(path.c_str(), &error));
  if (error) g_error_free(error);
  if (!loaded) return nullptr;
  Pixbuf upright(gdk.apply_embedded_orientation(loaded.get()));
  if (!upright) return nullptr;
  if (gdk.get_bits_per_sample(upright.get()) != 8 || gdk.get_colorspace(upright.get()) != GDK_COLORSPACE_RGB) {
    return nullptr;
  }
  if (gdk.get_has_alpha(upright.get())) return upright;
  return Pixbuf(gdk.add_alpha(upright.get(), FALSE, 0, 0, 0));
}

// The centred square of `src`, scaled to side × side. The square is taken as
// a sub-image first so that scaling never samples the rows or columns cut
// away. An odd surplus puts the square half a pixel off centre: the scaler
// works in whole pixels, and half a source pixel does not show at icon size.
Pixbuf centredSquare(const PixbufLibrary& gdk, GdkPixbuf* src, int side) {
  const int w = gdk.get_width(src);
  const int h = gdk.get_height(src);
  const int s = std::min(w, h);
  Pixbuf crop(gdk.new_subpixbuf(src, (w - s) / 2, (h - s) / 2, s, s));
  Pixbuf dest(gdk.pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, side, side));
  if (!crop || !dest) return nullptr;
  const double scale = static_cast<double>(side) / s;
  // Copy, not composite: the square's own alpha is kept.
  gdk.scale(crop.get(), dest.get(), 0, 0, side, side, 0, 0, scale, scale, GDK_INTERP_BILINEAR);
  return dest;
}

std::optional<std::string> encodePng(const PixbufLibrary& gdk, GdkPixbuf* pixbuf) {
  gchar* buffer = nullptr;
  gsize size = 0;
  GError* error = nullptr;
  const gboolean ok = gdk.save_to_bufferv(pixbuf, &buffer, &size, "png", nullptr, nullptr, &error);
  if (error) g_error_free(error);
  if (!ok || !buffer) return std::nullopt;
  std::string bytes(buffer, size);
  g_free(buffer);
  return bytes;
}

}  // namespace

std::optional<std::string> importIconPicture(const std::string& sourcePath, const std::string& iconsDir,
                                             const std::string& pixbufLibrary) {
  auto library = PixbufLibrary::load(pixbufLibrary);
  if (!library) return std::nullopt;
  const PixbufLibrary& gdk = **library;
  Pixbuf source = loadRgba(gdk, sourcePath);
  if (!source) return std::nullopt;
  if (gdk.get_width(source.get()) <= 0 || gdk.get_height(source.get()) <= 0) {
    return std::nullopt;
  }
  Pixbuf square = centredSquare(gdk, source.get(), kIconPixels);
  if (!square) return std::nullopt;
  auto png = encodePng(gdk, square.get());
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

std::shared_ptr<const Image> loadIconImage(const std::string& path, const std::string& pixbufLibrary) {
  // A picture of ours, in our own folder: a link planted there is not followed.
  auto info = files::lstat(path);
  if (!info || info->kind != files::FileInfo::Kind::Regular) return nullptr;
  auto library = PixbufLibrary::load(pixbufLibrary);
  if (!library) return nullptr;
  const PixbufLibrary& gdk = **library;
  Pixbuf pixbuf = loadRgba(gdk, path);
  if (!pixbuf) return nullptr;
  const int width = gdk.get_width(pixbuf.get());
  const int height = gdk.get_height(pixbuf.get());
  const int stride = gdk.get_rowstride(pixbuf.get());
  const guint8* pixels = gdk.read_pixels(pixbuf.get());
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

std::optional<std::string> encodeRgbaPng(int width, int height, std::span<const std::uint8_t> rgba,
                                         const std::string& pixbufLibrary) {
  if (width <= 0 || height <= 0 ||
      rgba.size() != static_cast<std::size_t>(width) * height * 4) {
    return std::nullopt;
  }
  auto library = PixbufLibrary::load(pixbufLibrary);
  if (!library) return std::nullopt;
  const PixbufLibrary& gdk = **library;
  // gdk-pixbuf only reads the bytes while encoding; they are not modified.
  auto* data = const_cast<guint8*>(rgba.data());
  Pixbuf pixbuf(gdk.new_from_data(data, GDK_COLORSPACE_RGB, TRUE, 8, width, height, width * 4, nullptr, nullptr));
  if (!pixbuf) return std::nullopt;
  return encodePng(gdk, pixbuf.get());
}

}  // namespace gp
