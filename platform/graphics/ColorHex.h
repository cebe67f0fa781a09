#pragma once
// Colour text "#RRGGBB": the form in which the user's status colours are
// stored in the user defaults and the colour panel's hex field shows.
#include <optional>
#include <string>
#include <string_view>

#include "platform/graphics/Color.h"

namespace gp {

// "#" and six upper-case hex digits of the sRGB components × 255, rounded
// half away from zero; alpha is dropped. Components outside 0…1 are clamped
// so the text always has six digits and parses back.
std::string hexString(const Color& c);

// Spaces and tabs at both ends are trimmed (line breaks are not), one leading
// "#" is dropped, and exactly six hex digits must remain. Alpha is 1.
std::optional<Color> colorFromHex(std::string_view text);

}  // namespace gp
