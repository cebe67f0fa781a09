#pragma once
// A one-line label of a Settings card (title, subtitle, note, mark): the
// text in a font and colour, truncated at the tail, its layer named for the
// tests when a name is given.
#include <memory>
#include <string>

#include "platform/graphics/Color.h"
#include "platform/graphics/FontDescriptor.h"
#include "platform/ui/Label.h"

namespace gp {

std::shared_ptr<Label> cardLabel(const std::string& text, const FontDescriptor& font, const DynamicColor& color,
                                 const char* name = nullptr);

}  // namespace gp
