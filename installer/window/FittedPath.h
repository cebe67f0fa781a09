#pragma once
// A folder's path shortened to a width by leaving folders out of its middle,
// the first and the last kept ("~/.local/…/glimmerpod", then "~/…/glimmerpod"),
// so what is left reads as a path. None fits: the shortest form, for the
// label to cut.
#include <string>

#include "platform/graphics/FontDescriptor.h"

namespace gp::installer {

std::string fittedPath(const std::string& path, double width, const FontDescriptor& font);

}  // namespace gp::installer
