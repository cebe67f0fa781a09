#pragma once
// GVariant's text form (what `gsettings get` prints and `gsettings set`
// reads) for the two shapes the desktop's settings hold for us: a string and
// a list of strings. Parsing takes the "['a', 'b']" and "@as []" forms
// gsettings prints and refuses anything it could not write back unchanged.
#include <string>
#include <vector>

#include "platform/foundation/Expected.h"

namespace gp {

std::string gvariantStringList(const std::vector<std::string>& items);
std::string gvariantString(const std::string& text);
Expected<std::vector<std::string>> parseGVariantStringList(const std::string& text);
// A single quoted string ('text' or "text"), with the escapes the list keeps.
Expected<std::string> parseGVariantString(const std::string& text);

}  // namespace gp
