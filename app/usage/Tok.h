#pragma once
// Compact token texts ("12.3k", "1.5M") and the token total of one event.
#include <cstdint>
#include <string>

namespace gp {
class UsageEvent;
}

namespace gp::Tok {

std::string fmt(std::int64_t n);

// The four token counts of a "done" or "agent" event (absent = 0); 0 for
// other events.
// Sums saturate instead of wrapping.
std::int64_t total(const UsageEvent& event);

// a + b, held at the 64-bit limits instead of wrapping.
inline std::int64_t addSaturating(std::int64_t a, std::int64_t b) {
  std::int64_t r;
  if (!__builtin_add_overflow(a, b, &r)) return r;
  return b > 0 ? INT64_MAX : INT64_MIN;
}

}  // namespace gp::Tok
