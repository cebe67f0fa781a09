#include "app/settings/IconImport.h"

#include "platform/foundation/Files.h"
#include "platform/foundation/Uuid.h"

namespace gp {

namespace {

std::optional<std::string> pngBytes(const Image& image) {
  auto bytes = image.encodePng();
  if (!bytes) return std::nullopt;
  return std::string(bytes->begin(), bytes->end());
}

}  // namespace

std::optional<std::string> importIconPicture(const std::string& sourcePath, const std::string& iconsDir,
                                             const std::string& pixbufLibrary) {
  auto source = Image::importPicture(sourcePath, pixbufLibrary);
  if (!source || source->isEmpty()) return std::nullopt;
  auto png = pngBytes(source->croppedToSquare().scaled(kIconPixels, kIconPixels));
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
  auto image = Image::importPicture(path, pixbufLibrary);
  if (!image || image->isEmpty()) return nullptr;
  return std::make_shared<const Image>(std::move(*image));
}

std::optional<std::string> encodeRgbaPng(int width, int height, std::span<const std::uint8_t> rgba) {
  if (width <= 0 || height <= 0 || rgba.size() != static_cast<std::size_t>(width) * height * 4) {
    return std::nullopt;
  }
  auto image = Image::fromRgba(width, height, rgba);
  if (!image) return std::nullopt;
  return pngBytes(*image);
}

}  // namespace gp
