#pragma once
// The short label a session row shows for a model identifier: the model's one
// name (Pricing::knownDisplayName), "claude-opus-4-1-<date>" reading
// "Opus 4.1", "claude-3-5-sonnet-<date>" reading "Sonnet 3.5"; "" when the
// identifier names no model family.
#include <string>
#include <string_view>

namespace gp {

std::string modelLabel(std::string_view id);

}  // namespace gp
