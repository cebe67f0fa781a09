#pragma once
// The value of an accessibility attribute: text, a flag, a number, geometry
// (in the top-left-origin screen coordinates), an element, or a list of
// elements or texts.
#include <string>
#include <variant>
#include <vector>

#include "platform/system/AXElement.h"
#include "platform/system/ScreenGeometry.h"

namespace gp {

using AXValue = std::variant<std::string, bool, double, ScreenPoint, ScreenSize, ScreenRect,
                             AXElement, std::vector<AXElement>, std::vector<std::string>>;

// "text", "flag", "number", "point", "size", "rect", "element", "element list"
// or "text list": for error messages.
const char* axValueKindName(const AXValue& value);

}  // namespace gp
