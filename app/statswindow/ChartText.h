#pragma once
// Texts drawn straight into the charts' layer trees: one line in a font and
// a dynamic colour, sized to fit its text, placed by its top-left corner in
// flipped hosts and by its bottom-left corner in the others.
#include <memory>
#include <string>

#include "app/widgets/CrispTextLayer.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/FontDescriptor.h"
#include "platform/graphics/Geometry.h"

namespace gp::charttext {

std::shared_ptr<CrispTextLayer> make(const std::string& name);
// Sets text, font and colour and sizes the layer to the text; returns that size.
Size set(CrispTextLayer& layer, const std::string& text, const FontDescriptor& font, const DynamicColor& color,
         Appearance appearance);
// The size `text` takes in `font`.
Size measure(const std::string& text, const FontDescriptor& font);

}  // namespace gp::charttext
