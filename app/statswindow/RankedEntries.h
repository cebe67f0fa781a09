#pragma once
// The ranked rows of the distribution list (by day, project or model): each
// bucket's name, its token total and share of all totals, the palette slot
// of its dot and bar, and the text of its tip. Pure.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/usage/StatBucket.h"

namespace gp {

struct RankedEntry {
  std::string name;          // a day shows as MM-dd
  std::int64_t tokens = 0;
  double share = 0;          // of the sum of all totals (at least 1)
  std::int64_t percent = 0;  // the share rounded on its own
  std::size_t colorIndex = 0;
  std::string detail;        // "03-09 · 1.2M tokens (42%)"
  bool operator==(const RankedEntry&) const = default;
};

// `dayKeys`: the buckets are days keyed "yyyy-MM-dd".
std::vector<RankedEntry> rankedEntries(const std::vector<StatBucket>& buckets, bool dayKeys);

}  // namespace gp
