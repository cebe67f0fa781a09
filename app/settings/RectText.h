#pragma once
// The text form of a rectangle stored in the user defaults (and written to
// logs):
// "{{x, y}, {width, height}}", numbers in the shortest form that reads back
// exactly, with a point whatever the locale.
#include <optional>
#include <string>
#include <string_view>

#include "platform/graphics/Geometry.h"

namespace gp {

std::string rectToText(const Rect& r);
// "{width, height}" with the same numbers.
std::string sizeToText(const Size& s);
// Exactly four numbers separated by braces, commas and blanks; none otherwise.
// Non-finite numbers are returned as they are, for the caller to judge.
std::optional<Rect> rectFromText(std::string_view text);

}  // namespace gp
