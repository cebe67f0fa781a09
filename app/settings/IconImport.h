#pragma once
// Picture import and loading for project icons: any format the graphics
// floor's Image::importPicture reads (`pixbufLibrary` empty: the system's
// gdk-pixbuf, loaded on first use; one that cannot be loaded gives none).
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "platform/graphics/Image.h"

namespace gp {

inline constexpr int kIconPixels = 128;

// Loads `sourcePath`, crops it to its centred square (side the smaller of
// width and height), scales that to 128×128 RGBA and writes it as PNG named
// by a new UUID and ".png" into `iconsDir` (created when missing). Returns the
// file name, or none when the source is not a usable image or the write fails.
std::optional<std::string> importIconPicture(const std::string& sourcePath, const std::string& iconsDir,
                                             const std::string& pixbufLibrary = {});

// The picture at `path`, upright; none when it is not a regular file or not an image.
std::shared_ptr<const Image> loadIconImage(const std::string& path, const std::string& pixbufLibrary = {});

// PNG bytes of straight 8-bit RGBA pixels, rows top first; none when the
// sizes do not match the bytes or encoding fails.
std::optional<std::string> encodeRgbaPng(int width, int height, std::span<const std::uint8_t> rgba);

}  // namespace gp
