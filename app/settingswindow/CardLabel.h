#pragma once
// The labels of a Settings card, their layers named for the tests when a
// name is given: a one-line label (a title, a mark) truncated at the tail,
// and a wrapping one for a description the user must read whole, which
// makes its card taller instead of cutting it.
#include <memory>
#include <string>

#include "platform/graphics/Color.h"
#include "platform/graphics/FontDescriptor.h"
#include "app/widgets/WrappingLabel.h"
#include "platform/ui/Label.h"

namespace gp {

std::shared_ptr<Label> cardLabel(const std::string& text, const FontDescriptor& font, const DynamicColor& color,
                                 const char* name = nullptr);
std::shared_ptr<WrappingLabel> wrappingCardLabel(const std::string& text, const FontDescriptor& font,
                                                 const DynamicColor& color, const char* name = nullptr);

}  // namespace gp
