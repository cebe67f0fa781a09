#pragma once
// Tokens of one local day; `date` is the start of that day.
#include <cstdint>

namespace gp {

struct DayTokens {
  double date = 0;
  std::int64_t tok = 0;
  bool operator==(const DayTokens&) const = default;
};

}  // namespace gp
