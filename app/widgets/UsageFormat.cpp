/*
 * Picks a unit by the size of the figure: minutes are cut, while hours and tokens are rounded.
 */
#include "app/widgets/UsageFormat.h"

#include <cmath>
#include <cstdio>

namespace gp::UsageFormat {

std::string fmtDur(std::int64_t seconds) {
  if (seconds < 60) return std::to_string(seconds) + "s";
  // Integer division drops the rest: 119 seconds read "1m" and 3599 read "59m".
  if (seconds < 3600) return std::to_string(seconds / 60) + "m";
  char buf[48];
  std::snprintf(buf, sizeof buf, "%.1fh", static_cast<double>(seconds) / 3600.0);
  return buf;
}

std::string fmtTok(std::int64_t tokens) {
  if (tokens < 1000) return std::to_string(tokens);
  if (tokens < 1'000'000) {
    // Dividing by a double keeps the fraction for rounding: 1,500 gives 1.5 and reads "2k".
    return std::to_string(static_cast<std::int64_t>(std::round(tokens / 1000.0))) + "k";
  }
  return std::to_string(static_cast<std::int64_t>(std::round(tokens / 1'000'000.0))) + "M";
}

}  // namespace gp::UsageFormat
