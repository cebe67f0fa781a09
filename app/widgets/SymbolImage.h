#pragma once
// A named symbol drawn as a template image (black on transparency) for an
// image view or layer that tints it, at a point size and weight.
#include <memory>
#include <string_view>

#include "platform/graphics/Image.h"
#include "platform/graphics/SymbolCatalog.h"

namespace gp {

// None for a name the catalogue does not know.
std::shared_ptr<const Image> symbolImage(std::string_view name, double pointSize, FontWeight weight,
                                         double scale = 2, Color color = Color::rgb(0, 0, 0));

}  // namespace gp
