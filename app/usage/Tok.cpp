/*
 * Shortens token counts for display and adds up one event's four token counts, leaving its API
 * calls out.
 */
#include "app/usage/Tok.h"

#include <charconv>

#include "app/usage/UsageEvent.h"

namespace gp::Tok {
namespace {

// One decimal, independent of the process's locale.
std::string oneDecimal(double v, char unit) {
  char buf[64];
  // The byte held back takes the unit. Even INT64_MAX in millions needs only 15 characters, so the
  // conversion fits.
  const auto r = std::to_chars(buf, buf + sizeof buf - 1, v, std::chars_format::fixed, 1);
  *r.ptr = unit;
  return std::string(buf, r.ptr + 1);
}

}  // namespace

std::string fmt(std::int64_t n) {
  // Negative numbers end here too, printed in full.
  if (n < 1000) return std::to_string(n);
  if (n < 1'000'000) return oneDecimal(static_cast<double>(n) / 1000.0, 'k');
  return oneDecimal(static_cast<double>(n) / 1'000'000.0, 'M');
}

std::int64_t total(const UsageEvent& e) {
  if (!e.carriesUsage()) return 0;
  std::int64_t sum = e.countOr0(UsageEvent::kTokIn);
  sum = addSaturating(sum, e.countOr0(UsageEvent::kTokOut));
  sum = addSaturating(sum, e.countOr0(UsageEvent::kTokCacheW));
  return addSaturating(sum, e.countOr0(UsageEvent::kTokCacheR));
}

}  // namespace gp::Tok
