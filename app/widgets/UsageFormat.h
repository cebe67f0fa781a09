#pragma once
// Compact texts of the usage columns: a work time ("59s", "12m", "1.5h") and
// a token count ("999", "12k", "2M").
#include <cstdint>
#include <string>

namespace gp::UsageFormat {

// Under 60: seconds and "s"; under 3600: whole minutes and "m"; otherwise
// hours with one decimal and "h".
std::string fmtDur(std::int64_t seconds);

// Under 1000: the number; under a million: thousands rounded half away from
// zero and "k"; otherwise millions likewise and "M". The unit is chosen by
// the unrounded count, so 999,600 reads "1000k".
std::string fmtTok(std::int64_t tokens);

}  // namespace gp::UsageFormat
