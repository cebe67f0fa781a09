/*
 * Turns a token count into a whole percentage, assuming a window when no limit is known.
 */
#include "app/core/model/CtxPercent.h"

#include <cmath>

namespace gp {

std::int64_t ctxPercent(std::int64_t tokens, std::int64_t limit) {
  // Without a limit, 50,000 and 250,000 tokens both give 25.
  double denominator = limit > 0 ? static_cast<double>(limit)
                                  : (tokens <= 200000 ? 200000.0 : 1000000.0);
  double pct = std::round(static_cast<double>(tokens) / denominator * 100.0);
  if (!(pct > 0)) return 0;  // negative, zero or not a number
  if (pct > 100) return 100;
  return static_cast<std::int64_t>(pct);
}

}  // namespace gp
