#pragma once
// The editor extension's "active-terminal" report: the shell pid of the
// integrated terminal the user focused last, then ":" and fields of the
// extension's own. The ring reads only the pid.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace gp {

// The first non-empty ":"-separated piece, untrimmed, as a decimal 32-bit
// number above 0 (an optional sign, then digits only); none for anything else,
// also for text that is not UTF-8. "1234\n" without a colon is no report.
std::optional<std::int32_t> parseFocusReport(std::string_view text);

// The report in the file at `path`; none when the file is missing, not a
// regular file or unreadable. With `notBefore` (seconds since 1970), a file
// last modified earlier than that is no report either.
std::optional<std::int32_t> readFocusReport(const std::string& path,
                                            std::optional<double> notBefore = std::nullopt);

}  // namespace gp
