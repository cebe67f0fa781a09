#pragma once
// A picture file at one square pixel size (an icon): a drawing format such
// as SVG is rendered at that size (through gdk-pixbuf, when its loader is
// installed), a bitmap of another size is scaled to it. Read bounded, as
// every picture import is (ImageIO.cpp).
#include <string>

#include "platform/foundation/Expected.h"
#include "platform/graphics/Image.h"

namespace gp {

Expected<Image> importPictureAt(const std::string& path, int pixels, const std::string& pixbufLibrary = {});

}  // namespace gp
