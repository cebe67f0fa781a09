#pragma once
// Context use as a whole percentage of the model's window.
#include <cstdint>

namespace gp {

// Against `limit` when it is above 0; otherwise against 200,000 tokens, or
// 1,000,000 once `tokens` is past 200,000 (only long-context models get
// there). Rounded half away from zero and clamped to 0...100.
std::int64_t ctxPercent(std::int64_t tokens, std::int64_t limit);

}  // namespace gp
