#pragma once
// Reading the quota snapshot ("usage.json") that the usage probe leaves in the
// data directory. The file comes from another program, so it is read bounded
// and every field is checked: a snapshot exists only when "session_pct" is a
// whole number; each other field is taken when it has the right kind and is
// left out otherwise.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "app/core/model/UsageSnapshot.h"

namespace gp {

// A snapshot is a few hundred bytes; anything far larger is not one.
inline constexpr std::size_t kUsageSnapshotMaxBytes = 64u << 10;

// The snapshot in `text`; none when it is not a JSON object with a whole
// "session_pct" (42 and 42.0 count, 42.5 does not).
std::optional<UsageSnapshot> parseUsageSnapshot(std::string_view text);

// The snapshot file at `path`; none when it is missing, unreadable, too large
// or fails parseUsageSnapshot.
std::optional<UsageSnapshot> readUsageSnapshot(const std::string& path);

}  // namespace gp
