#pragma once
// The short label a row shows for a model identifier: "claude-opus-4-1-<date>"
// reads "Opus 4.1", "claude-3-5-sonnet-<date>" reads "Sonnet 3.5"; anything
// not beginning with "claude-" (in any case) reads as "".
#include <string>
#include <string_view>

namespace gp {

std::string modelLabel(std::string_view id);

}  // namespace gp
